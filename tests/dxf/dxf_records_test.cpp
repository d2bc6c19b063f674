/*
 * Checks that the DXF writer's output for a filled drawing matches pinned fixture files byte for
 * byte, and that records, header variables and the fields every entity shares survive a save and
 * reopen. FillDrawing and SetSharedFields build the content. ExpectSameText reports the first
 * differing line and then compares the whole bytes. The round-trip test applies one `fill` lambda
 * and one `check` lambda twice: once to a new drawing and once to a file that ezdxf wrote. `check`
 * reads the saved file back through `dxf::OpenDxf` and through an ezdxf script run in the same
 * scratch folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "contract/names.h"
#include "dxf/dxf_file.h"
#include "dxf_test_support.h"
#include "sim/drawing.h"
#include "text_helpers.h"

namespace navisaz {
namespace {

namespace fs = std::filesystem;

// Fixtures are found through NAVISAZ_SOURCE_DIR, which the build has to define.
const fs::path Fixtures = fs::path(NAVISAZ_SOURCE_DIR) / "tests" / "dxf" / "fixtures";

// The fields every entity has, each away from its default.
void SetSharedFields(sim::EntityData& e) {
    // ROADS and DASHED name records that FillDrawing and the round-trip test create. The
    // round-trip test reads back color 5, lineweight 25 and scale 2.5, and ezdxf prints them as "5
    // 25 2.5".
    e.layer = u"ROADS";
    e.linetype = u"DASHED";
    e.color = 5;
    e.lineweight = 25;
    e.linetypeScale = 2.5;
}

// Something of everything the writer writes from the model: every entity kind with the fields every
// entity shares set away from their defaults, one entity in paper space, new layers, styles, line
// types and a block, a changed layer every drawing has, and changed header variables.
void FillDrawing(sim::Drawing& drawing) {
    using sim::EntityKind;
    // The layer is named ROADS so that the entities given SetSharedFields sit on a layer that
    // exists. It is also switched off.
    drawing.layers.push_back(
        {.name = u"ROADS", .color = 3, .lineweight = 35, .linetype = u"DASHED", .off = true});
    // A layer with a non-ASCII name, so the written text carries Unicode names.
    drawing.layers.push_back({.name = u"مرز", .color = 1});
    // Layer "0" is expected to exist already, so this changes a record the drawing starts with. If
    // it were absent, the loop would change nothing and the fixture would differ.
    for (sim::LayerData& layer : drawing.layers) {
        if (layer.name == u"0")
            layer.color = 4;
    }
    // One style has both SHX font files and a generation flag; the second has only a typeface.
    drawing.textStyles.push_back({.name = u"farsi",
                                  .fontFile = u"naskhd.shx",
                                  .bigFontFile = u"big.shx",
                                  .generationFlag = 2,
                                  .height = 1.5,
                                  .widthFactor = 0.8});
    drawing.textStyles.push_back({.name = u"arial", .typeface = u"Arial"});
    // A pattern of a 0.5 dash, a 0.25 gap (negative) and a dot (zero).
    drawing.linetypes.push_back(
        {.name = u"DASHED", .description = u"__ __ __", .pattern = {0.5, -0.25, 0}});
    sim::EntityRef text = drawing.AddEntity(drawing.modelSpace, EntityKind::Text);
    SetSharedFields(*text);
    text->text = u"نقشه برداری";
    text->insertion = {10, 20, 0};
    text->height = 2.5;
    text->rotation = 0.5;
    text->alignment = 2;
    text->backward = true;
    text->style = u"farsi";
    sim::EntityRef mtext = drawing.AddEntity(drawing.modelSpace, EntityKind::MText);
    // A long text of 300 letters followed by an MText paragraph break and a second paragraph.
    mtext->text = std::u16string(300, u'س') + u"\\Pدوم";
    mtext->insertion = {1, 2, 3};
    mtext->height = 1;
    mtext->width = 40;
    mtext->rotation = 1;
    // The only entity placed in paper space.
    sim::EntityRef point = drawing.AddEntity(drawing.paperSpace, EntityKind::Point);
    point->points = {{1, 1, 0}};
    sim::EntityRef line = drawing.AddEntity(drawing.modelSpace, EntityKind::Line);
    SetSharedFields(*line);
    line->points = {{0, 0, 0}, {5, 5, 1}};
    sim::EntityRef circle = drawing.AddEntity(drawing.modelSpace, EntityKind::Circle);
    circle->points = {{3, 3, 0}};
    circle->radius = 1.25;
    sim::EntityRef polyline = drawing.AddEntity(drawing.modelSpace, EntityKind::LwPolyline);
    polyline->points = {{0, 0, 2}, {10, 0, 2}, {10, 10, 2}};
    polyline->closed = true;
    // These are per-vertex widths, parallel to the three points; the middle vertex has zero width.
    polyline->widths->startWidths = {0.1, 0, 0.3};
    polyline->widths->endWidths = {0.2, 0, 0.4};
    // A SOLID fill and a patterned hatch, both with a loop that reuses the polyline's points.
    sim::EntityRef solid = drawing.AddEntity(drawing.modelSpace, EntityKind::Hatch);
    solid->hatch->patternName = u"SOLID";
    solid->hatch->loops = {polyline->points};
    sim::EntityRef hatch = drawing.AddEntity(drawing.modelSpace, EntityKind::Hatch);
    hatch->hatch->patternName = u"ANSI31";
    hatch->hatch->patternAngle = 0.25;
    hatch->hatch->patternScale = 2;
    hatch->hatch->patternType = 1;
    // Two loops: the polyline's square and a triangle.
    hatch->hatch->loops = {polyline->points, {{20, 20, 0}, {30, 20, 0}, {25, 30, 0}}};
    sim::EntityRef leader = drawing.AddEntity(drawing.modelSpace, EntityKind::Leader);
    leader->points = {{0, 0, 0}, {5, 5, 0}, {10, 5, 0}};
    // The block's circle is built directly rather than through AddEntity, because it belongs to
    // the block and not to a space.
    sim::EntityRef circleInBlock = std::make_shared<sim::EntityData>();
    circleInBlock->kind = EntityKind::Circle;
    circleInBlock->points = {{0, 0, 0}};
    circleInBlock->radius = 0.5;
    circleInBlock->layer = u"مرز";
    drawing.blocks.push_back(
        {.name = u"WELL", .basePoint = {1, 2, 0}, .entities = {circleInBlock}});
    // The insert refers to the WELL block by name, with its own scale and rotation.
    sim::EntityRef insert = drawing.AddEntity(drawing.modelSpace, EntityKind::Insert);
    insert->block->blockName = u"WELL";
    insert->insertion = {50, 60, 0};
    insert->block->xScale = 2;
    insert->block->yScale = 3;
    insert->rotation = 0.75;
    drawing.SetVariable(u"CLAYER", Variant(std::u16string(u"ROADS")));
    drawing.SetVariable(u"TEXTSIZE", Variant(3.5));
}

// The written text against the file that pins it: the first line that differs, with its number.
void ExpectSameText(const std::string& written, const fs::path& pinned) {
    // std::getline strips only '\n', so a written '\r' that the pinned line lacks still shows as a
    // difference.
    std::istringstream got(written);
    std::istringstream expected(testing::ReadFile(pinned));
    std::string gotLine, expectedLine;
    // Walks the pinned lines, numbered from 1, and stops at the first mismatch or at the first
    // line the written text lacks, so a test fails at most once here.
    for (int line = 1; std::getline(expected, expectedLine); ++line) {
        if (!std::getline(got, gotLine) || gotLine != expectedLine) {
            ADD_FAILURE() << pinned.filename() << " line " << line << ": expected " << expectedLine
                          << ", written " << gotLine;
            return;
        }
    }
    // Once all pinned lines match, any further written line is an excess.
    EXPECT_FALSE(std::getline(got, gotLine)) << pinned.filename() << ": more is written";
    // This also catches a difference in the final newline, which the line-by-line walk cannot see.
    EXPECT_EQ(written, testing::ReadFile(pinned));  // line endings too
}

// A new drawing and a file of entities alone, written with the same additions: the text the writer
// makes, byte for byte, for the structures it builds (records, tables, blocks, sections).
TEST(DxfRecords, WhatTheWriterMakesStaysTheSame) {
    sim::Drawing drawing;
    FillDrawing(drawing);
    ExpectSameText(dxf::WriteDxf(drawing), Fixtures / "new_drawing_written.dxf");

    // The file is read first, then given the same additions, so the writer has to merge new
    // content into structures read from the file. Index 0 assumes the fixture has at least one
    // model-space entity.
    const auto read = dxf::OpenDxf(Fixtures / "entities_only.dxf");
    FillDrawing(*read);
    read->modelSpace[0]->color = 6;
    ExpectSameText(dxf::WriteDxf(*read), Fixtures / "entities_only_written.dxf");
}

// What ezdxf reads of the records and the entities in a file: one line each.
const char* const ReadRecordsWithEzdxf = R"(
import ezdxf, sys
folder = sys.argv[0].rsplit('/', 1)[0]
doc = ezdxf.readfile(f'{folder}/records.dxf')
print('errors', len(doc.audit().errors))
for l in doc.layers:
    print('LAYER', l.dxf.name, l.color, l.is_off(), l.is_frozen(), l.dxf.linetype,
          l.dxf.lineweight)
for s in doc.styles:
    print('STYLE', s.dxf.name, s.dxf.font, s.dxf.bigfont, '%g' % s.dxf.height, '%g' % s.dxf.width,
          s.dxf.generation_flags)
for t in doc.linetypes:
    dashes = [tag.value for tag in t.pattern_tags.tags if tag.code == 49]
    print('LTYPE', t.dxf.name, t.dxf.description, ' '.join('%g' % d for d in dashes))
print('HEADER', ' '.join(str(doc.header[name]) for name in
      ['$CLAYER', '$CELTYPE', '$CELTSCALE', '$CECOLOR', '$TEXTSTYLE', '$LTSCALE', '$TEXTSIZE']))
for space in [doc.modelspace(), doc.layouts.active_layout()]:
    for e in space:
        print(e.dxftype(), e.dxf.handle, e.dxf.layer, e.dxf.linetype, e.dxf.color,
              e.dxf.lineweight, '%g' % e.dxf.ltscale, e.dxf.paperspace)
)";

// Whether ezdxf's reading has the line (its whole output follows a failure).
void ExpectLine(const std::string& output, const std::string& line) {
    // The leading "\n" lets the first line match, and the trailing one rules out prefix matches.
    // For example, "errors 0" does not match "errors 01". The last line must end in a newline,
    // which Python's print gives.
    EXPECT_NE(("\n" + output).find("\n" + line + "\n"), std::string::npos) << line << "\n"
                                                                           << output;
}

// Every field of the records and of what every entity has, written from the model into a new
// drawing and into a file that holds them already, comes back the same through this reader and
// through ezdxf: a field the writer forgets, or writes apart from its reading, fails here.
TEST(DxfRecords, EveryFieldOfTheRecordsAndOfEveryEntityRoundTrips) {
    // Skips on Windows, where ezdxf cannot be started.
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    testing::ScratchFolder folder;
    // The file sits in the same folder where RunPython writes script.py, which is how both Python
    // programs find it through sys.argv[0].
    const fs::path path = folder.path() / "records.dxf";
    // Unlike FillDrawing, the layer is also frozen, and ezdxf's output reports it.
    const sim::LayerData layer{.name = u"ROADS",
                               .color = 3,
                               .lineweight = 35,
                               .linetype = u"DASHED",
                               .off = true,
                               .frozen = true};
    const sim::TextStyleData style{.name = u"farsi",
                                   .fontFile = u"naskhd.shx",
                                   .bigFontFile = u"big.shx",
                                   .generationFlag = 2,
                                   .height = 1.5,
                                   .widthFactor = 0.8};
    // The description matches the one the ezdxf-made file uses.
    const sim::LinetypeData linetype{
        .name = u"DASHED", .description = u"__ . __", .pattern = {0.5, -0.25, 0}};
    // The drawing state the header carries, each away from its default.
    const std::pair<std::u16string, Variant> variables[] = {
        {u"CLAYER", Variant(std::u16string(u"ROADS"))},
        {u"CELTYPE", Variant(std::u16string(u"DASHED"))},
        {u"CELTSCALE", Variant(0.5)},
        {u"CECOLOR", Variant(sim::ColorVariableText(3))},
        {u"TEXTSTYLE", Variant(std::u16string(u"farsi"))},
        {u"LTSCALE", Variant(2.0)},
        {u"TEXTSIZE", Variant(3.5)},
    };
    // The handle is passed in so it can differ between the two cases: for a new drawing it comes
    // from AddEntity, and for the ezdxf file it is the handle that file gave the line. Either way
    // it has to survive the save.
    const auto check = [&](const sim::Drawing& written, const std::string& handle) {
        dxf::SaveDxf(written, path);
        const auto read = dxf::OpenDxf(path);
        for (const auto& [name, value] : variables)
            EXPECT_EQ(read->Variable(name), value) << Narrow(name);
        // The records are dereferenced without a null check, so a record that is missing after
        // reading crashes this test instead of failing it.
        EXPECT_EQ(*read->FindLayer(layer.name), layer);
        EXPECT_EQ(*read->FindTextStyle(style.name), style);
        EXPECT_EQ(*read->FindLinetype(linetype.name), linetype);
        // This is an ASSERT because the next line indexes element 0.
        ASSERT_EQ(read->paperSpace.size(), 1u);
        const sim::EntityData& line = *read->paperSpace[0];
        EXPECT_EQ(line.handle, Widen(handle));
        EXPECT_EQ(line.layer, u"ROADS");
        EXPECT_EQ(line.linetype, u"DASHED");
        EXPECT_EQ(line.color, 5);
        EXPECT_EQ(line.lineweight, 25);
        EXPECT_EQ(line.linetypeScale, 2.5);

        const testing::CommandResult ezdxf =
            testing::RunPython(folder.path(), ReadRecordsWithEzdxf);
        ASSERT_EQ(ezdxf.status, 0) << ezdxf.output;
        ExpectLine(ezdxf.output, "errors 0");
        // Python prints floats with str, so LTSCALE 2.0 appears as "2.0" and CELTSCALE as "0.5".
        // CECOLOR is printed as the number 3.
        ExpectLine(ezdxf.output, "HEADER ROADS DASHED 0.5 3 farsi 2.0 3.5");
        // The fields are color 3, off, frozen, linetype and lineweight 35.
        ExpectLine(ezdxf.output, "LAYER ROADS 3 True True DASHED 35");
        ExpectLine(ezdxf.output, "STYLE farsi naskhd.shx big.shx 1.5 0.8 2");
        ExpectLine(ezdxf.output, "LTYPE DASHED __ . __ 0.5 -0.25 0");
        // The final 1 is ezdxf's paperspace flag, which shows the line is still in paper space.
        ExpectLine(ezdxf.output, "LINE " + handle + " ROADS DASHED 5 25 2.5 1");
    };
    // Replaces each record found by name in full, including fields the file set differently. A
    // name with no record is not added, so the caller has to create the record first.
    const auto fill = [&](sim::Drawing& drawing) {
        for (sim::LayerData& record : drawing.layers) {
            if (record.name == layer.name)
                record = layer;
        }
        for (sim::TextStyleData& record : drawing.textStyles) {
            if (record.name == style.name)
                record = style;
        }
        for (sim::LinetypeData& record : drawing.linetypes) {
            if (record.name == linetype.name)
                record = linetype;
        }
        for (const auto& [name, value] : variables)
            drawing.SetVariable(name, value);
    };

    // New records in a new drawing.
    sim::Drawing drawing;
    // These records carry only their names; `fill` gives them their values.
    drawing.layers.push_back({.name = layer.name});
    drawing.textStyles.push_back({.name = style.name});
    drawing.linetypes.push_back({.name = linetype.name});
    fill(drawing);
    sim::EntityRef line = drawing.AddEntity(drawing.paperSpace, sim::EntityKind::Line);
    line->points = {{0, 0, 0}, {1, 1, 0}};
    SetSharedFields(*line);
    check(drawing, Narrow(line->handle));

    // The same records held by a file another program wrote, changed by the host.
    const testing::CommandResult made = testing::RunPython(folder.path(), R"(
import ezdxf, sys
folder = sys.argv[0].rsplit('/', 1)[0]
doc = ezdxf.new('R2000')
doc.linetypes.add('DASHED', pattern=[0.75, 0.5, -0.25, 0], description='__ . __')
doc.layers.add('ROADS', color=1, lineweight=13).freeze()
doc.styles.add('farsi', font='txt.shx').dxf.bigfont = 'big.shx'
doc.styles.get('farsi').dxf.height = 1.5
doc.styles.get('farsi').dxf.width = 0.8
doc.layouts.active_layout().add_line((0, 0), (1, 1), dxfattribs={
    'layer': '0', 'color': 1, 'lineweight': 13})
doc.saveas(f'{folder}/records.dxf')
)");
    // ezdxf wrote different values: a pattern in ezdxf's form (total length first), layer color 1,
    // lineweight 13, frozen but not off, font txt.shx, and a line on layer 0. `fill` and
    // SetSharedFields overwrite them all, so the writer has to replace existing values and not
    // only add new ones.
    ASSERT_EQ(made.status, 0) << made.output;
    const auto read = dxf::OpenDxf(path);
    ASSERT_EQ(read->paperSpace.size(), 1u);
    // The handle the file gave the line, which `check` expects to survive the save.
    const std::string handle = Narrow(read->paperSpace[0]->handle);
    fill(*read);
    SetSharedFields(*read->paperSpace[0]);
    check(*read, handle);
}

}  // namespace
}  // namespace navisaz
