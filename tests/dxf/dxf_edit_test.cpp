// Edits to drawings written by other programs: what the edit does not change stays as the file
// had it, as another reader (ezdxf) sees it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "contract/host_error.h"
#include "contract/variant.h"
#include "dxf/dxf_file.h"
#include "dxf_test_support.h"
#include "sim/sim_application.h"

namespace navisaz {
namespace {

namespace fs = std::filesystem;
using testing::RunPython;
using testing::ScratchFolder;

// Every kind the host models, each with the optional groups a CAD program may write set to
// something other than their defaults.
constexpr const char* RichDrawing = R"(
import ezdxf, sys
folder = sys.argv[0].rsplit('/', 1)[0]
doc = ezdxf.new('R2018')
doc.layers.add('EDITED')
msp = doc.modelspace()
common = {'true_color': 0x123456, 'transparency': 0x02000040, 'lineweight': 35,
          'linetype': 'DASHED', 'ltscale': 2.0}
msp.add_text('old text', dxfattribs={**common, 'height': 2, 'width': 0.8, 'oblique': 15,
             'thickness': 1.5, 'text_generation_flag': 4, 'rotation': 30})
msp.add_mtext('old mtext', dxfattribs={**common, 'char_height': 1.5, 'width': 30,
              'attachment_point': 5, 'line_spacing_factor': 1.5, 'line_spacing_style': 2})
block = doc.blocks.new('MARK')
block.add_circle((0, 0), 1)
block.add_attdef('NO', (0, 0))
ref = msp.add_blockref('MARK', (5, 5), dxfattribs={**common, 'xscale': 2, 'rotation': 10})
ref.add_attrib('NO', '17', (5, 5))
msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0, 0, 0, 0), (10, 10, 0, 0, -0.3)], format='xyseb',
                   dxfattribs={**common, 'const_width': 0.25, 'elevation': 3, 'thickness': 2,
                               'flags': 128})
msp.add_point((1, 2, 3), dxfattribs={**common, 'thickness': 4, 'angle': 45})
msp.add_line((0, 0), (5, 5), dxfattribs={**common, 'thickness': 1, 'extrusion': (0, 0, -1)})
msp.add_circle((3, 3), 1, dxfattribs={**common, 'thickness': 1})
hatch = msp.add_hatch(color=2, dxfattribs={'transparency': 0x02000040})
hatch.set_pattern_fill('ANSI31', scale=2)
hatch.paths.add_polyline_path([(0, 0, 0.5), (4, 0, 0), (4, 4, 0)], is_closed=True)
hatch.set_seed_points([(1, 1), (2, 1)])
msp.add_leader([(0, 0), (5, 5), (10, 5)], dxfattribs={**common, 'hookline_direction': 1})
for e in msp:
    e.set_xdata('NAVTEST', [(1000, 'kept ' + e.dxftype())])
doc.appids.add('NAVTEST')
doc.saveas(f'{folder}/rich.dxf')
)";

// Every entity of both files side by side: each attribute, extended data and the kinds' own
// contents, printed where the saved file differs from the original.
constexpr const char* CompareDrawings = R"(
import ezdxf, sys
folder = sys.argv[0].rsplit('/', 1)[0]
before = ezdxf.readfile(f'{folder}/rich.dxf')
after = ezdxf.readfile(f'{folder}/saved.dxf')
# The edit needs no repair the original did not need.
fixes = len(before.audit().fixes), len(after.audit().fixes)
print('audit', 'as before' if fixes[0] == fixes[1] else fixes)
def contents(e):
    kind = e.dxftype()
    extra = {'xdata': e.get_xdata('NAVTEST') if e.has_xdata('NAVTEST') else None}
    if kind == 'LWPOLYLINE':
        extra['points'] = [tuple(round(v, 9) for v in p) for p in e.get_points('xyseb')]
    if kind == 'MTEXT':
        extra['text'] = e.text
    if kind == 'INSERT':
        extra['attribs'] = [(a.dxf.tag, a.dxf.text) for a in e.attribs]
    if kind == 'HATCH':
        extra['paths'] = [[tuple(round(v, 9) for v in v3) for v3 in p.vertices]
                          for p in e.paths]
    return {**e.dxfattribs(), **extra}
old = list(before.modelspace())
new = list(after.modelspace())
print('count', len(old), len(new))
for a, b in zip(old, new):
    was, now = contents(a), contents(b)
    for key in sorted(set(was) | set(now)):
        if key in ('handle', 'owner'):
            continue
        if was.get(key) != now.get(key):
            print('DIFF', a.dxftype(), key, repr(was.get(key)), '->', repr(now.get(key)))
)";

// One property changed on every entity (the layer, and the text of the texts): only that
// property differs when ezdxf reads the saved file back.
TEST(DxfEdits, AnEditChangesOnlyTheEditedProperty) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    ScratchFolder folder;
    const auto made = RunPython(folder.path(), RichDrawing);
    ASSERT_EQ(made.status, 0) << made.output;
    auto drawing = dxf::OpenDxf(folder / "rich.dxf");
    ASSERT_EQ(drawing->modelSpace.size(), 9u);
    for (const sim::EntityRef& e : drawing->modelSpace) {
        e->layer = u"EDITED";
        if (e->kind == sim::EntityKind::Text || e->kind == sim::EntityKind::MText)
            e->text = u"new text";
    }
    dxf::SaveDxf(*drawing, folder / "saved.dxf");
    const auto compared = RunPython(folder.path(), CompareDrawings);
    ASSERT_EQ(compared.status, 0) << compared.output;
    EXPECT_NE(compared.output.find("audit as before"), std::string::npos) << compared.output;
    EXPECT_NE(compared.output.find("count 9 9"), std::string::npos) << compared.output;
    std::string unexpected;
    std::istringstream lines(compared.output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("DIFF"))
            continue;
        const bool edited = line.find(" layer '0' -> 'EDITED'") != std::string::npos ||
                            line.find("'old text' -> 'new text'") != std::string::npos ||
                            line.find("'old mtext' -> 'new text'") != std::string::npos;
        if (!edited)
            unexpected += line + "\n";
    }
    EXPECT_EQ(unexpected, "");
    for (const char* kind :
         {"TEXT", "MTEXT", "INSERT", "LWPOLYLINE", "POINT", "LINE", "CIRCLE", "HATCH", "LEADER"}) {
        EXPECT_NE(compared.output.find(std::string("DIFF ") + kind + " layer"), std::string::npos)
            << kind << " was not edited:\n"
            << compared.output;
    }
}

// The shapes other programs write: comments anywhere, a header whose seed lags behind the
// file's handles, files without handles, without a header, without the tables a command adds to.
// Each opens, comes back byte for byte unchanged, and takes what the Naskh writer adds (its
// style, layer, line type and 150 texts) so that ezdxf reads it all, finds the drawing state
// the commands set, and repairs nothing the original did not need.
// Edits of every kind made through the host and undone: the drawing saves as the file it was,
// byte for byte; redone, as the edited one.
TEST(DxfEdits, UndoneEditsSaveTheFileAsItWas) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    ScratchFolder folder;
    const auto made = RunPython(folder.path(), RichDrawing);
    ASSERT_EQ(made.status, 0) << made.output;
    const std::string original = testing::ReadFile(folder / "rich.dxf");
    auto host = std::make_shared<sim::SimApplication>();
    host->OpenDrawing(dxf::OpenDxf(folder / "rich.dxf"));
    sim::Drawing& drawing = *host->ActiveDrawing();
    const std::shared_ptr<AcadDocument> document = host->ActiveDocument();
    const std::shared_ptr<AcadBlock> space = document->ModelSpace();
    document->Layers()->Add(u"NEW");
    for (std::int32_t i = 0; i < space->Count(); ++i) {
        const std::shared_ptr<AcadEntity> entity = space->Item(Variant(i));
        entity->put_Layer(u"NEW");
        if (entity->ObjectName() == u"AcDbText" || entity->ObjectName() == u"AcDbMText")
            entity->put_TextString(u"new text");
    }
    space->Item(Variant(3))->Delete();
    space->AddText(u"added", PointVariant({1, 1, 0}), 2);
    document->SendCommand(u"-style Titles\rarial.ttf\r      celtscale 2.5 ");
    ASSERT_TRUE(drawing.undo.EndStep(drawing));
    const std::string edited = dxf::WriteDxf(drawing);
    ASSERT_NE(edited, original);
    drawing.undo.Undo(drawing);
    EXPECT_EQ(dxf::WriteDxf(drawing), original);
    drawing.undo.Redo(drawing);
    EXPECT_EQ(dxf::WriteDxf(drawing), edited);
}

TEST(DxfEdits, FilesOfEveryShapeTakeNewTextsStylesAndLayers) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    ScratchFolder folder;
    const fs::path fixtures = fs::path(NAVISAZ_SOURCE_DIR) / "tests" / "dxf" / "fixtures";
    for (const char* name : {"dxfrw_comments.dxf", "entities_only.dxf", "r12_dimstyle_only.dxf"})
        fs::copy_file(fixtures / name, folder / name);
    const auto made = RunPython(folder.path(), R"(
import ezdxf, sys
folder = sys.argv[0].rsplit('/', 1)[0]
for version in ['R12', 'R2018']:
    doc = ezdxf.new(version)
    doc.modelspace().add_line((0, 0), (1, 1))
    doc.saveas(f'{folder}/ezdxf_{version}.dxf')
)");
    ASSERT_EQ(made.status, 0) << made.output;
    testing::WriteFile(folder / "points.csv", "WKT,name\n\"POINT (1 2)\",a\n");
    const auto gdal = testing::RunCommand("ogr2ogr -f DXF " + (folder / "gdal.dxf").string() + " " +
                                          (folder / "points.csv").string());
    ASSERT_EQ(gdal.status, 0) << gdal.output;

    const std::u16string glyphs = u"lµ\u00C7\u00BF tâk©hs\u2039â¢";
    for (const char* name : {"dxfrw_comments.dxf", "entities_only.dxf", "r12_dimstyle_only.dxf",
                             "ezdxf_R12.dxf", "ezdxf_R2018.dxf", "gdal.dxf"}) {
        SCOPED_TRACE(name);
        const fs::path path = folder / name;
        const std::string original = testing::ReadFile(path);
        fs::copy_file(path, folder / "original.dxf", fs::copy_options::overwrite_existing);
        auto drawing = dxf::OpenDxf(path);
        EXPECT_EQ(dxf::WriteDxf(*drawing), original);
        const std::size_t entitiesBefore = drawing->modelSpace.size();

        drawing->textStyles.push_back(
            {.name = u"farsi", .fontFile = u"naskhd.shx", .generationFlag = 2});
        drawing->layers.push_back({.name = u"TEXTS", .color = 3});
        drawing->linetypes.push_back({.name = u"DASHED", .pattern = {0.5, -0.25}});
        drawing->SetVariable(u"TEXTSTYLE", Variant(u"farsi"));
        drawing->SetVariable(u"CLAYER", Variant(u"TEXTS"));
        drawing->SetVariable(u"CELTYPE", Variant(u"DASHED"));
        drawing->SetVariable(u"CELTSCALE", Variant(2.0));
        drawing->SetVariable(u"CECOLOR", Variant(u"3"));
        for (int line = 0; line < 150; ++line) {
            sim::EntityRef text = drawing->AddEntity(drawing->modelSpace, sim::EntityKind::Text);
            text->text = glyphs;
            text->height = 2.5;
            text->insertion = {0, -3.75 * line, 0};
        }
        dxf::SaveDxf(*drawing, path);
        const std::string saved = testing::ReadFile(path);
        for (std::size_t at = original.find("999"); at != std::string::npos;
             at = original.find("999", at + 1)) {
            const std::size_t from = original.find('\n', at) + 1;
            const std::string comment = original.substr(from, original.find('\n', from) - from);
            EXPECT_NE(saved.find(comment), std::string::npos) << "comment lost: " << comment;
        }

        testing::WriteFile(folder / "target.txt", path.string());
        const auto result = RunPython(folder.path(), R"(
import ezdxf, sys
from collections import Counter
folder = sys.argv[0].rsplit('/', 1)[0]
before = ezdxf.readfile(f'{folder}/original.dxf')
saved_path = open(f'{folder}/target.txt').read().strip()
doc = ezdxf.readfile(saved_path)
fixes = len(before.audit().fixes), len(doc.audit().fixes)
print('audit', 'as before' if fixes[0] == fixes[1] else fixes)
lines = open(saved_path, encoding='utf-8', errors='replace').read().splitlines()
pairs = [(lines[i].strip(), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]
# Every handle but the header's seed, which is written with code 5 too (and R12's dimension
# styles, whose code 5 names a block).
handles = [value for (code, value), previous in zip(pairs, [('', '')] + pairs)
           if code in ('5', '105') and previous != ('9', '$HANDSEED')
           and value and all(c in '0123456789ABCDEFabcdef' for c in value)]
twice = [h for h, n in Counter(handles).items() if n > 1]
print('duplicate handles', twice)
seed = int(doc.header.get('$HANDSEED', '0'), 16)
print('seed above handles', all(int(h, 16) < seed for h in handles))
texts = [e for e in doc.modelspace() if e.dxftype() == 'TEXT']
print('texts', len(texts), 'others', len(doc.modelspace()) - len(texts))
print('farsi texts', sum(1 for t in texts if t.dxf.style == 'farsi' and t.dxf.layer == 'TEXTS'
                         and t.dxf.linetype == 'DASHED' and t.dxf.color == 3))
print('style', doc.styles.get('farsi').dxf.font if doc.styles.has_entry('farsi') else None)
print('layer', doc.layers.get('TEXTS').color if doc.layers.has_entry('TEXTS') else None)
print('linetype', doc.linetypes.has_entry('DASHED'))
print('header', doc.header.get('$TEXTSTYLE'), doc.header.get('$CLAYER'),
      doc.header.get('$CELTYPE'), doc.header.get('$CELTSCALE'), doc.header.get('$CECOLOR'))
)");
        ASSERT_EQ(result.status, 0) << result.output;
        const std::string& out = result.output;
        for (const std::string& expected : std::vector<std::string>{
                 "audit as before", "duplicate handles []", "seed above handles True",
                 "texts 150 others " + std::to_string(entitiesBefore), "farsi texts 150",
                 "style naskhd.shx", "layer 3", "linetype True",
                 "header farsi TEXTS DASHED 2.0 3"}) {
            EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
        }
    }
}

// Layer "0" and style "Standard" exist in every drawing; edited in a file whose tables leave them
// out, they are written, and other programs see the edit.
TEST(DxfEdits, EditsToEntriesTheFileLeftOutAreWritten) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    ScratchFolder folder;
    const fs::path fixtures = fs::path(NAVISAZ_SOURCE_DIR) / "tests" / "dxf" / "fixtures";
    fs::copy_file(fixtures / "entities_only.dxf", folder / "saved.dxf");
    auto drawing = dxf::OpenDxf(folder / "saved.dxf");
    drawing->FindLayer(u"0")->color = 3;
    drawing->FindTextStyle(u"Standard")->fontFile = u"naskhd.shx";
    dxf::SaveDxf(*drawing, folder / "saved.dxf");
    const auto check = RunPython(folder.path(), R"(
import ezdxf, sys
folder = sys.argv[0].rsplit('/', 1)[0]
doc = ezdxf.readfile(f'{folder}/saved.dxf')
print('layer', doc.layers.get('0').color, 'style', doc.styles.get('Standard').dxf.font)
)");
    ASSERT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("layer 3 style naskhd.shx"), std::string::npos) << check.output;
    // Unchanged, they stay out.
    const auto unchanged = dxf::OpenDxf(fixtures / "entities_only.dxf");
    EXPECT_EQ(dxf::WriteDxf(*unchanged), testing::ReadFile(fixtures / "entities_only.dxf"));
}

// A file that repeats things (a group code in an entry, an entry, a header variable, the
// ENTITIES section): an edit reaches every copy, whichever one a reader takes, and saving adds
// no entity twice.
TEST(DxfEdits, WhatAFileRepeatsIsEditedEverywhereAndNothingIsDoubled) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    ScratchFolder folder;
    const fs::path fixtures = fs::path(NAVISAZ_SOURCE_DIR) / "tests" / "dxf" / "fixtures";
    const std::string original = testing::ReadFile(fixtures / "repeats.dxf");
    auto drawing = dxf::ReadDxf(original);
    ASSERT_EQ(drawing->modelSpace.size(), 2u);
    EXPECT_EQ(dxf::WriteDxf(*drawing), original);
    drawing->FindLayer(u"ROADS")->color = 5;
    drawing->SetVariable(u"CLAYER", Variant(u"ROADS"));
    drawing->AddEntity(drawing->modelSpace, sim::EntityKind::Point)->points = {{9, 9, 0}};
    const std::string saved = dxf::WriteDxf(*drawing);
    testing::WriteFile(folder / "saved.dxf", saved);
    testing::WriteFile(folder / "original.dxf", original);
    EXPECT_EQ(saved.find(" 62\n1\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("$CLAYER\n  8\n0\n"), std::string::npos) << saved;
    auto back = dxf::ReadDxf(saved);
    EXPECT_EQ(back->modelSpace.size(), 3u);
    EXPECT_EQ(dxf::WriteDxf(*back), saved);  // saved again: nothing doubles
    const auto check = RunPython(folder.path(), R"(
import ezdxf, sys
folder = sys.argv[0].rsplit('/', 1)[0]
doc = ezdxf.readfile(f'{folder}/saved.dxf')
before = ezdxf.readfile(f'{folder}/original.dxf')
# ezdxf keeps one of the ENTITIES sections; the new point is in the one it keeps.
print('layer', doc.layers.get('ROADS').color, 'current', doc.header['$CLAYER'],
      'entities added', len(doc.modelspace()) - len(before.modelspace()))
)");
    ASSERT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("layer 5 current ROADS entities added 1"), std::string::npos)
        << check.output;
}

// A header variable without its value (found by fuzzing): read as absent, and the variables a
// save adds after it do not become its value.
TEST(DxfEdits, AHeaderVariableWithoutAValueStaysWithoutOne) {
    const std::string file =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
        "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDSEC\n  0\nEOF\n";
    auto drawing = dxf::ReadDxf(file);
    drawing->SetVariable(u"CLAYER", Variant(u"NEW"));
    const std::string saved = dxf::WriteDxf(*drawing);
    auto back = dxf::ReadDxf(saved);
    EXPECT_EQ(back->Variable(u"CLAYER"), Variant(u"NEW"));
    EXPECT_EQ(back->modelSpace.size(), 1u);
}

// A handle seed at the top of the range hands out no handle that wraps round to those in use.
TEST(DxfEdits, ASeedAtTheTopOfTheRangeGivesNoHandleTwice) {
    const std::string file =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$HANDSEED\n  5\n"
        "FFFFFFFFFFFFFFFF\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n  5\n1\n"
        "100\nAcDbEntity\n  8\n0\n100\nAcDbPoint\n 10\n0\n 20\n0\n 30\n0\n  0\nENDSEC\n  0\nEOF\n";
    auto drawing = dxf::ReadDxf(file);
    EXPECT_THROW(drawing->AddEntity(drawing->modelSpace, sim::EntityKind::Text), HostError);
    EXPECT_EQ(dxf::WriteDxf(*drawing), file);
    drawing->layers.push_back({.name = u"NEW"});
    EXPECT_THROW(dxf::WriteDxf(*drawing), dxf::DxfError);
}

// A copy of an entity read from the file is an entity of its own: written with its own handle
// beside the original, never as the original's tags again.
TEST(DxfEdits, ACopyOfAnEntityReadIsWrittenAsANewOne) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    ScratchFolder folder;
    const auto made = RunPython(folder.path(), RichDrawing);
    ASSERT_EQ(made.status, 0) << made.output;
    auto drawing = dxf::OpenDxf(folder.path() / "rich.dxf");
    const std::size_t before = drawing->modelSpace.size();
    for (std::size_t i = 0; i < before; ++i) {
        auto copy = std::make_shared<sim::EntityData>(*drawing->modelSpace[i]);
        copy->handle = drawing->NewHandle();
        drawing->modelSpace.push_back(copy);
    }
    dxf::SaveDxf(*drawing, folder.path() / "saved.dxf");
    const auto check = RunPython(folder.path(), R"(
import ezdxf, sys
from collections import Counter
folder = sys.argv[0].rsplit('/', 1)[0]
doc = ezdxf.readfile(f'{folder}/saved.dxf')
handles = Counter(e.dxf.handle for e in doc.entitydb.values())
print('twice', [h for h, n in handles.items() if n > 1])
print('kinds', sorted(Counter(e.dxftype() for e in doc.modelspace()).values()))
)");
    ASSERT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("twice []"), std::string::npos) << check.output;
    // Every kind the host models twice, the original and its copy.
    EXPECT_NE(check.output.find("kinds [2, 2, 2, 2, 2, 2, 2, 2, 2]"), std::string::npos)
        << check.output;
}

// An R2000 drawing with a block MARK (a text, a circle and an attribute definition) and, in model
// space, a reference to it with an attribute, piece by piece.
struct MarkDrawing {
    // (The header's handle seed moves on with the new entity's handle.)
    std::string header =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$HANDSEED\n  5\nFF\n";
    std::string head =
        "  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  5\n20\n330\n1F\n  8\n0\n  2\n"
        "MARK\n 70\n2\n 10\n0\n 20\n0\n 30\n0\n  3\nMARK\n";
    std::string blockText =
        "  0\nTEXT\n  5\n21\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n"
        "  1\nold\n";
    std::string blockCircle =
        "  0\nCIRCLE\n  5\n22\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n"
        " 40\n1\n";
    std::string attdef =
        "  0\nATTDEF\n  5\n23\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n"
        "  1\nvalue\n  2\nNO\n 70\n0\n";
    std::string middle =
        "  0\nENDBLK\n  5\n24\n  8\n0\n  0\nENDSEC\n  0\nSECTION\n"
        "  2\nENTITIES\n  0\nINSERT\n  5\n30\n  8\n0\n 66\n1\n  2\nMARK\n"
        " 10\n5\n 20\n5\n 30\n0\n";
    std::string attrib =
        "  0\nATTRIB\n  5\n31\n  8\n0\n 10\n5\n 20\n5\n 30\n0\n 40\n1\n"
        "  1\n17\n  2\nNO\n 70\n0\n";
    std::string tail = "  0\nSEQEND\n  5\n32\n  8\n0\n  0\nENDSEC\n  0\nEOF\n";
    std::string file = header + head + blockText + blockCircle + attdef + middle + attrib + tail;
};

// Entities inside block definitions are written back when edited, erased or added, each in its
// block, and the tags of entities the host does not model (an attribute) take patches; the rest
// of the file stays as it was.
TEST(DxfEdits, BlockEntitiesAndPatchedTagsAreWrittenInPlace) {
    const MarkDrawing mark;
    const auto& [header, head, blockText, blockCircle, attdef, middle, attrib, tail, file] = mark;
    auto drawing = dxf::ReadDxf(file);
    EXPECT_EQ(dxf::WriteDxf(*drawing), file);  // unchanged: byte for byte
    sim::BlockDefinition& block = *drawing->FindBlock(u"MARK");
    ASSERT_EQ(block.entities.size(), 2u);  // the text and the circle; the ATTDEF is not modelled
    block.entities[0]->text = u"new";
    block.entities[1]->erased = true;
    block.entities.erase(block.entities.begin() + 1);
    auto added = std::make_shared<sim::EntityData>();
    added->kind = sim::EntityKind::Point;
    added->handle = drawing->NewHandle();
    block.entities.push_back(added);
    // The attribute's value: its eighth tag (0, 5, 8, 10, 20, 30, 40, then 1), with a style added.
    const std::size_t attribStart =
        std::count(file.begin(), file.begin() + file.find(attrib), '\n') / 2;
    const std::size_t value = attribStart + 7;
    dxf::TagPatches patches;
    patches[value] = {.value = "18", .added = {{7, "farsiWin"}}};
    const std::string saved = dxf::WriteDxf(*drawing, patches);
    const auto back = dxf::ReadDxf(saved);
    const sim::BlockDefinition& read = *back->FindBlock(u"MARK");
    ASSERT_EQ(read.entities.size(), 2u);
    EXPECT_EQ(read.entities[0]->text, u"new");
    EXPECT_EQ(read.entities[1]->kind, sim::EntityKind::Point);
    EXPECT_EQ(saved.find(blockCircle), std::string::npos);
    // The rest as it was: the block's head, the attribute definition, the insert; the attribute
    // with its new value and the tag added after it.
    EXPECT_NE(saved.find(head), std::string::npos);
    EXPECT_NE(saved.find(attdef), std::string::npos);
    EXPECT_NE(saved.find(middle +
                         "  0\nATTRIB\n  5\n31\n  8\n0\n 10\n5\n 20\n5\n 30\n0\n 40\n1\n"
                         "  1\n18\n  7\nfarsiWin\n  2\nNO\n 70\n0\n" +
                         tail),
              std::string::npos)
        << saved;
}

// The host's clients read and change attributes through the host's objects: a block reference's
// GetAttributes, a block definition's entities. A change is saved as the attribute's own tags,
// patched; a style the drawing lacks is refused and changes nothing; the rest stays as it was.
TEST(DxfEdits, AttributesChangeThroughTheHostsObjectsAndSaveAsTheirTags) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    const MarkDrawing mark;
    ScratchFolder folder;
    testing::WriteFile(folder / "mark.dxf", mark.file);
    auto host = std::make_shared<sim::SimApplication>();
    dxf::ReadDrawingFilesAsDxf(*host);
    dxf::SaveDrawingsAsDxf(*host);
    const auto document =
        host->DocumentObject(host->OpenDrawingFile((folder / "mark.dxf").u16string()));
    const EntityPtr reference = document->ModelSpace()->Item(Variant(0));
    EXPECT_TRUE(reference->Invoke(u"HasAttributes", CallKind::PropertyGet, {}).ToBool());
    const Variant::Array attributes =
        reference->Invoke(u"GetAttributes", CallKind::Method, {}).ToArray();
    ASSERT_EQ(attributes.size(), 1u);
    const auto attribute = std::dynamic_pointer_cast<AcadEntity>(attributes[0].ToObject());
    ASSERT_TRUE(attribute);
    EXPECT_EQ(attribute->ObjectName(), u"AcDbAttribute");
    EXPECT_EQ(attribute->Handle(), u"31");
    EXPECT_EQ(attribute->TextString(), u"17");
    EXPECT_EQ(attribute->StyleName(), u"Standard");
    EXPECT_THROW(attribute->put_StyleName(u"NoSuchStyle"), HostError);
    EXPECT_THROW(attribute->Delete(), HostError);
    attribute->put_TextString(u"18 \u00b1");
    attribute->put_Backward(true);
    attribute->put_InsertionPoint(PointVariant({7, 5, 0}));
    EXPECT_EQ(attribute->TextString(), u"18 \u00b1");
    EXPECT_TRUE(attribute->Backward());
    EXPECT_EQ(PointFromVariant(attribute->InsertionPoint()).x, 7);
    // The block definition's attribute definition comes after its entities.
    const auto blocks = document->Invoke(u"Blocks", CallKind::PropertyGet, {}).ToObject();
    const auto block = std::dynamic_pointer_cast<AcadBlock>(
        blocks->Invoke(u"Item", CallKind::Method, {Variant(u"MARK")}).ToObject());
    ASSERT_TRUE(block);
    ASSERT_EQ(block->Count(), 3);
    const EntityPtr definition = block->Item(Variant(2));
    EXPECT_EQ(definition->ObjectName(), u"AcDbAttributeDefinition");
    EXPECT_EQ(definition->TextString(), u"value");
    document->Invoke(u"SaveAs", CallKind::Method, {Variant((folder / "saved.dxf").u16string())});
    const std::string saved = testing::ReadFile(folder / "saved.dxf");
    EXPECT_NE(saved.find(mark.head + mark.blockText + mark.blockCircle + mark.attdef + mark.middle),
              std::string::npos)
        << saved;
    // Read by ezdxf: the attribute's new value, direction and place; nothing else changed.
    const auto read = RunPython(folder.path(), R"(
import ezdxf, sys
folder = sys.argv[0].rsplit('/', 1)[0]
doc = ezdxf.readfile(folder + '/saved.dxf')
a = doc.modelspace()[0].attribs[0]
print('attrib', a.dxf.text, a.dxf.get('text_generation_flag', 0), a.dxf.insert[0], a.dxf.insert[1])
print('count', len(doc.modelspace()), len(doc.blocks.get('MARK')))
)");
    ASSERT_EQ(read.status, 0) << read.output;
    EXPECT_NE(read.output.find("attrib 18 \u00b1 2 7.0 5.0"), std::string::npos) << read.output;
    EXPECT_NE(read.output.find("count 1 3"), std::string::npos) << read.output;
}

}  // namespace
}  // namespace navisaz
