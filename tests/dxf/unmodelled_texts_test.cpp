// The texts of a DXF file the host does not model, read for showing: attributes of block
// references, attribute definitions outside blocks; written by ezdxf.

#include "dxf/unmodelled_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "contract/names.h"
#include "dxf/dxf_file.h"
#include "dxf_test_support.h"

namespace navisaz {
namespace {

using testing::RunPython;
using testing::ScratchFolder;

constexpr const char* AttributedDrawing = R"(
import ezdxf, sys
folder = sys.argv[0].rsplit('/', 1)[0]
doc = ezdxf.new('R2010')
doc.layers.add('LABELS', color=3)
block = doc.blocks.new('STATION')
block.add_circle((0, 0), 1)
block.add_attdef('NO', (0, 0))
msp = doc.modelspace()
first = msp.add_blockref('STATION', (10, 20))
first.add_attrib('NO', 'S12', (11, 21), dxfattribs={'height': 2.5, 'rotation': 30,
                                                     'layer': 'LABELS', 'color': 1})
first.add_attrib('HIDDEN', 'secret', (11, 25), dxfattribs={'flags': 1})
second = msp.add_blockref('STATION', (40, 20))
centred = second.add_attrib('NO', 'S13', (0, 0), dxfattribs={'height': 2})
centred.set_placement((41, 21), align=ezdxf.enums.TextEntityAlignment.MIDDLE_CENTER)
msp.add_attdef('LOOSE', (5, 5), dxfattribs={'height': 1.5})
paper = doc.layout('Layout1')
paper.add_attdef('PAPER', (1, 1))
doc.saveas(f'{folder}/attributes.dxf')
)";

TEST(UnmodelledTexts, AttributesAndLooseDefinitionsAreReadForShowing) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    ScratchFolder folder;
    const auto made = RunPython(folder.path(), AttributedDrawing);
    ASSERT_EQ(made.status, 0) << made.output;
    auto drawing = dxf::OpenDxf(folder / "attributes.dxf");
    std::vector<sim::EntityData> texts = dxf::UnmodelledTexts(*drawing);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, u"S12");
    EXPECT_EQ(texts[0].insertion, (Point3{11, 21, 0}));
    EXPECT_EQ(texts[0].height, 2.5);
    EXPECT_NEAR(texts[0].rotation, std::numbers::pi / 6, 1e-12);
    EXPECT_EQ(texts[0].layer, u"LABELS");
    EXPECT_EQ(texts[0].color, 1);
    EXPECT_EQ(texts[1].text, u"S13");  // centred: at its alignment point
    EXPECT_EQ(texts[1].insertion, (Point3{41, 21, 0}));
    EXPECT_NE(texts[1].alignment, 0);
    EXPECT_EQ(texts[2].text, u"LOOSE");  // a definition shows its tag
    EXPECT_EQ(texts[2].insertion, (Point3{5, 5, 0}));

    // Paper space shows its own; a reference erased takes its attributes along.
    drawing->modelSpaceActive = false;
    texts = dxf::UnmodelledTexts(*drawing);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"PAPER");
    drawing->modelSpaceActive = true;
    drawing->Erase(drawing->modelSpace[0].get());
    texts = dxf::UnmodelledTexts(*drawing);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, u"S13");

    // A drawing made in the host has none.
    EXPECT_TRUE(dxf::UnmodelledTexts(sim::Drawing()).empty());
}

}  // namespace
}  // namespace navisaz
