#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <set>
#include "contract/host_error.h"
#include "contract/names.h"
#include "dxf/dxf_file.h"
#include "dxf/tags.h"
#include "dxf_test_support.h"
#include "engine/codepage.h"
#include "engine/naskh_decoder.h"
#include "engine/naskh_encoder.h"
#include "engine/shiraz2_decoder.h"
#include "sim/sim_application.h"
#include "text_helpers.h"

namespace navisaz {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RunCommand;
using testing::RunPython;
using testing::ScratchFolder;
using testing::WriteFile;

// A small R12 file written by hand: a header, one layer and one text.
std::string SmallR12(const std::string& text = "hello");

// The small drawing with one more group in its text entity.
std::string SmallR12Entity(const std::string& group) {
    std::string file = SmallR12();
    file.insert(file.find("  1\r\nhello"), group);
    return file;
}

std::string SmallR12(const std::string& text) {
    return "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n  9\r\n"
           "$DWGCODEPAGE\r\n  3\r\nANSI_1256\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  "
           "2\r\nTABLES\r\n"
           "  0\r\nTABLE\r\n  2\r\nLAYER\r\n 70\r\n1\r\n  0\r\nLAYER\r\n  2\r\nROADS\r\n "
           "70\r\n0\r\n"
           " 62\r\n3\r\n  6\r\nCONTINUOUS\r\n  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n"
           "  2\r\nENTITIES\r\n  0\r\nTEXT\r\n  8\r\nROADS\r\n 10\r\n1.5\r\n 20\r\n2.5\r\n "
           "30\r\n0.0\r\n"
           " 40\r\n2.0\r\n  1\r\n" +
           text + "\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

TEST(DxfRead, BadInputIsRefusedWithTheLineOrTheReason) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    std::string truncated = SmallR12();
    truncated.resize(truncated.size() / 2);
    std::string badNumber = SmallR12();
    badNumber.replace(badNumber.find("1.5"), 3, "1,5");
    std::string badCode = SmallR12();
    badCode.replace(badCode.find(" 40\r\n"), 5, "4x\r\n");
    std::string unknownVersion = SmallR12();
    unknownVersion.replace(unknownVersion.find("AC1009"), 6, "AC9999");
    std::string noEntities = SmallR12();
    noEntities.replace(noEntities.find("ENTITIES"), 8, "FOOBAR__");
    std::string unclosed = SmallR12();
    unclosed.replace(unclosed.find("ENDSEC\r\n  0\r\nSECTION\r\n  2\r\nTABLES"), 6, "LAYERX");
    const Case cases[] = {
        {"truncated", truncated, "EOF"},
        {"value that does not parse", badNumber, "line 48: value \"1,5\" of group code 10"},
        {"not a number", SmallR12Entity(" 10\r\nnan\r\n"),
         "value \"nan\" of group code 10 is not a finite"},
        {"infinite", SmallR12Entity(" 40\r\n-inf\r\n"),
         "value \"-inf\" of group code 40 is not a finite"},
        {"odd group code", badCode, "line 53: group code \"4x\" is not a number"},
        {"code out of range", "5000\r\nX\r\n", "line 1: group code 5000 is out of range"},
        {"code without value", "  0\r\n", "line 1: the file ends after group code 0"},
        {"unknown version", unknownVersion, "unknown DXF version \"AC9999\""},
        {"missing section", noEntities, "no ENTITIES section"},
        {"section not closed", unclosed, "not closed by ENDSEC"},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "rest", "binary DXF"},
        {"DWG handed as DXF", std::string("AC1032\0\0\0\0\0", 11), "DWG"},
        {"empty", "", "EOF"},
        {"UTF-16 text",
         std::string("\0 \0 \0"
                     "0\0\r\0\n\0S\0E",
                     14),
         "UTF-16"},
        {"UTF-16 with its mark",
         std::string("\xFF\xFE \0 \0"
                     "0\0",
                     8),
         "UTF-16"},
    };
    for (const Case& c : cases) {
        try {
            dxf::ReadDxf(c.bytes);
            ADD_FAILURE() << c.name << ": read without complaint";
        } catch (const dxf::DxfError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

// A message names the file, then the line, each once; a SECTION without its name says so.
TEST(DxfRead, AnOpenedFileErrorNamesTheFileAndTheLineOnce) {
    ScratchFolder folder;
    const struct {
        const char* bytes;
        const char* message;
    } cases[] = {
        {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nx\n  0\nENDSEC\n  0\nEOF\n",
         "bad.dxf: line 8: value \"x\" of group code 10"},
        {"  0\nSECTION\n  0\nENDSEC\n  0\nEOF\n",
         "bad.dxf: line 1: the SECTION has no name (group code 2)"},
    };
    for (const auto& c : cases) {
        WriteFile(folder / "bad.dxf", c.bytes);
        try {
            dxf::OpenDxf(folder / "bad.dxf");
            ADD_FAILURE() << c.message;
        } catch (const dxf::DxfError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
            EXPECT_EQ(message.find("line", message.find("line") + 1), std::string::npos) << message;
        }
    }
    // A folder is no drawing, and the message says so.
    try {
        dxf::OpenDxf(folder.path());
        ADD_FAILURE() << "a folder was opened";
    } catch (const dxf::DxfError& error) {
        EXPECT_NE(std::string(error.what()).find("it is a folder"), std::string::npos)
            << error.what();
    }
}

TEST(DxfRead, StringsAreDecodedPerFile) {
    struct Case {
        const char* name;
        std::string version, codePage, bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"R2000 ANSI_1256", "AC1015", "ANSI_1256", testing::Cp1256("سلام"), u"سلام"},
        {"R2000 ANSI_1252", "AC1015", "ANSI_1252", "caf\xE9", u"café"},
        {"R2000 unicode escape", "AC1015", "ANSI_1252", "\\U+0633\\U+0644x", u"سلx"},
        {"R2000 multibyte escape", "AC1015", "ANSI_1252", "\\M+1829F", u"\u3041"},
        {"R2018 UTF-8", "AC1032", "ANSI_1252", "سلام", u"سلام"},
        {"R2018 escapes are text", "AC1032", "ANSI_1252", "\\U+0633\\M+1829F",
         u"\\U+0633\\M+1829F"},
    };
    for (const Case& c : cases) {
        std::string file = SmallR12(c.bytes);
        file.replace(file.find("AC1009"), 6, c.version);
        file.replace(file.find("ANSI_1256"), 9, c.codePage);
        const auto drawing = dxf::ReadDxf(file);
        ASSERT_EQ(drawing->modelSpace.size(), 1u) << c.name;
        EXPECT_EQ(drawing->modelSpace[0]->text, c.text) << c.name;
        EXPECT_EQ(drawing->modelSpace[0]->insertion, (Point3{1.5, 2.5, 0})) << c.name;
        EXPECT_EQ(drawing->FindLayer(u"ROADS")->color, 3) << c.name;
        EXPECT_EQ(dxf::WriteDxf(*drawing), file) << c.name;  // unchanged, byte for byte
    }
}

// An entity of a kind the host does not model stays unmodelled and is written back, also when its
// type name holds bytes that are not UTF-8 and when a save moves the file to another code page
// (which turns an escape in the name into such a byte).
TEST(DxfRead, EntitiesOfKindsNotModelledStayUnmodelledThroughASave) {
    struct Case {
        const char* name;
        std::string codePage, typeName;
    };
    const Case cases[] = {
        {"a byte of the Arabic code page", "ANSI_1256",
         "LINE\xD3"
         "ADS"},
        {"an escape the save turns into a byte", "ANSI_1252", "LINE\\U+0633ADS"},
        {"a name that only starts as a kind", "ANSI_1252", "TEXTUAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = SmallR12();
        file.replace(file.find("ANSI_1256"), 9, c.codePage);
        file.insert(file.find("  0\r\nTEXT"), "  0\r\n" + c.typeName +
                                                  "\r\n  8\r\nROADS\r\n 10\r\n0.0\r\n"
                                                  " 20\r\n0.0\r\n 30\r\n0.0\r\n");
        const auto drawing = dxf::ReadDxf(file);
        EXPECT_EQ(drawing->modelSpace.size(), 1u);
        EXPECT_EQ(dxf::EntityCount(*drawing), 2u);
        EXPECT_EQ(dxf::WriteDxf(*drawing), file);

        drawing->AddEntity(drawing->modelSpace, sim::EntityKind::Text)->text = u"سلام";
        const std::string saved = dxf::WriteDxf(*drawing);
        EXPECT_NE(saved.find("ANSI_1256"), std::string::npos);
        const auto back = dxf::ReadDxf(saved);
        EXPECT_EQ(back->modelSpace.size(), 2u);
        EXPECT_EQ(dxf::EntityCount(*back), 3u);
        EXPECT_EQ(back->modelSpace[1]->text, u"سلام");
    }
}

// Every tag of a file is found where it stands, also among values longer than 64 KB (which a
// compact record of the tags' places cannot hold), and a range of tags copies back as its bytes.
TEST(DxfTags, TagsAmongLongValuesAreFoundInPlace) {
    struct Case {
        const char* name;
        std::vector<std::size_t> longAt;  // the tags whose values are long
        std::size_t longSize;
    };
    const Case cases[] = {
        {"short values only", {}, 0},
        {"one long value", {100}, 70000},
        {"long values in two runs, one the last tag's neighbour", {3, 70, 197}, 66000},
        {"a run of long values", {128, 129, 130}, 200000},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, std::string>> tags;
        std::string file;
        for (std::size_t i = 0; i < 199; ++i) {
            const bool isLong = std::find(c.longAt.begin(), c.longAt.end(), i) != c.longAt.end();
            const int code = static_cast<int>(i % 90) + 1;
            std::string value = isLong ? std::string(c.longSize, 'a' + i % 26) : std::to_string(i);
            file += (code < 10 ? "  " : " ") + std::to_string(code) + "\r\n" + value + "\r\n";
            tags.emplace_back(code, std::move(value));
        }
        file += "  0\r\nEOF\r\n";
        tags.emplace_back(0, "EOF");
        const dxf::TagFile read = dxf::ReadTags(file);
        ASSERT_EQ(read.size(), tags.size()) << c.name;
        for (std::size_t i = 0; i < tags.size(); ++i) {
            EXPECT_EQ(read[i].code, tags[i].first) << c.name << " tag " << i;
            EXPECT_EQ(read[i].value, tags[i].second) << c.name << " tag " << i;
            EXPECT_EQ(read[i].line, 2 * i + 1) << c.name << " tag " << i;
        }
        dxf::TagWriter whole(read.lineEnding);
        whole.Copy(read, 0, read.size());
        EXPECT_EQ(whole.Take(), file) << c.name;
        dxf::TagWriter part(read.lineEnding);
        part.Copy(read, 99, 131);
        std::string expected;
        for (std::size_t i = 99; i < 131; ++i) {
            const int code = tags[i].first;
            expected +=
                (code < 10 ? "  " : " ") + std::to_string(code) + "\r\n" + tags[i].second + "\r\n";
        }
        EXPECT_EQ(part.Take(), expected) << c.name;
    }
}

// A polyline's widths, where its vertices have them: every vertex gets its own (0 for those the
// file gives none), and an edit of another property writes them back as read.
TEST(DxfRead, PolylineWidthsAreReadForEveryVertex) {
    struct Case {
        const char* name;
        std::string vertices;  // the vertices' tags
        std::vector<double> start, end;
    };
    const Case cases[] = {
        {"none",
         " 10\r\n0.0\r\n 20\r\n0.0\r\n 10\r\n5.0\r\n 20\r\n0.0\r\n 10\r\n5.0\r\n 20\r\n5.0\r\n",
         {},
         {}},
        {"second vertex",
         " 10\r\n0.0\r\n 20\r\n0.0\r\n 10\r\n5.0\r\n 20\r\n0.0\r\n 40\r\n0.5\r\n 41\r\n0.25\r\n"
         " 10\r\n5.0\r\n 20\r\n5.0\r\n",
         {0, 0.5, 0},
         {0, 0.25, 0}},
        {"first vertex, start only",
         " 10\r\n0.0\r\n 20\r\n0.0\r\n 40\r\n2.0\r\n 10\r\n5.0\r\n 20\r\n0.0\r\n 10\r\n5.0\r\n "
         "20\r\n5.0\r\n",
         {2, 0, 0},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::string file = SmallR12("x");
        file.replace(file.find("AC1009"), 6, "AC1015");
        const std::string polyline =
            "  0\r\nLWPOLYLINE\r\n  5\r\n2A\r\n  8\r\nROADS\r\n 90\r\n3\r\n"
            " 70\r\n0\r\n" +
            c.vertices;
        file.insert(file.find("  0\r\nENDSEC\r\n  0\r\nEOF"), polyline);
        const auto drawing = dxf::ReadDxf(file);
        ASSERT_EQ(drawing->modelSpace.size(), 2u) << c.name;
        const sim::EntityData& read = *drawing->modelSpace[1];
        EXPECT_EQ(read.points.size(), 3u) << c.name;
        EXPECT_EQ(read.widths->startWidths, c.start) << c.name;
        EXPECT_EQ(read.widths->endWidths, c.end) << c.name;
        EXPECT_EQ(dxf::WriteDxf(*drawing), file) << c.name;
        // The other entity on the same layer keeps it when this one moves to another.
        drawing->modelSpace[1]->layer = u"0";
        EXPECT_EQ(drawing->modelSpace[0]->layer, u"ROADS") << c.name;
        const auto again = dxf::ReadDxf(dxf::WriteDxf(*drawing));
        ASSERT_EQ(again->modelSpace.size(), 2u) << c.name;
        const sim::EntityData& written = *again->modelSpace[1];
        EXPECT_EQ(written.layer, u"0") << c.name;
        EXPECT_EQ(again->modelSpace[0]->layer, u"ROADS") << c.name;
        EXPECT_EQ(written.points, read.points) << c.name;
        EXPECT_EQ(*written.widths, *read.widths) << c.name;
    }
}

// A drawing saved with a layout active opens with paper space active.
TEST(DxfRead, TheActiveSpaceFollowsTileMode) {
    for (const auto& [tilemode, modelSpace] : {std::pair{"0", false}, std::pair{"1", true}}) {
        std::string file = SmallR12("x");
        file.replace(file.find("  9\r\n$DWGCODEPAGE"), 0,
                     std::string("  9\r\n$TILEMODE\r\n 70\r\n") + tilemode + "\r\n");
        EXPECT_EQ(dxf::ReadDxf(file)->modelSpaceActive, modelSpace) << tilemode;
    }
    EXPECT_TRUE(dxf::ReadDxf(SmallR12("x"))->modelSpaceActive);
}

TEST(DxfWrite, GlyphTextsSurviveAnEditInEveryEncoding) {
    // Naskh glyph codes widened as the host holds them, in a Windows-1256 and a UTF-8 file.
    const std::u16string glyphs =
        WidenBytes(CodePage::Windows1256, WindowsToNaskh(testing::Cp1256("شهرداري منطقه 12 صبح")));
    for (const char* version : {"AC1015", "AC1032"}) {
        std::string file = SmallR12("x");
        file.replace(file.find("AC1009"), 6, version);
        auto drawing = dxf::ReadDxf(file);
        drawing->modelSpace[0]->text = glyphs;  // an edit forces the text to be written anew
        const auto back = dxf::ReadDxf(dxf::WriteDxf(*drawing));
        EXPECT_EQ(back->modelSpace[0]->text, glyphs) << version;
    }
}

class DxfFiles : public ::testing::Test {
  protected:
    ScratchFolder folder;
};

// Files written by other programs come back byte for byte when nothing was changed.
TEST_F(DxfFiles, FilesOfOtherProgramsRoundTripUnchanged) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    const testing::CommandResult made = RunPython(folder.path(), R"(
import ezdxf, sys
folder = sys.argv[0].rsplit('/', 1)[0]
for version in ['R12', 'R2000', 'R2004', 'R2007', 'R2010', 'R2013', 'R2018']:
    doc = ezdxf.new(version)
    if version == 'R2000':
        doc.header['$DWGCODEPAGE'] = 'ANSI_1256'
    doc.layers.add('ROADS', color=3)
    msp = doc.modelspace()
    msp.add_text('سلام', dxfattribs={'layer': 'ROADS', 'height': 2.5})
    msp.add_point((1, 2))
    msp.add_line((0, 0), (5, 5))
    msp.add_circle((3, 3), 1)
    if version != 'R12':
        msp.add_lwpolyline([(0, 0), (4, 0), (4, 4)], close=True)
        msp.add_mtext('خط اول\\Pخط دوم', dxfattribs={'char_height': 1})
        hatch = msp.add_hatch(color=2)
        hatch.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)], is_closed=True)
        msp.add_arc((0, 0), 2, 0, 90)
        line = msp.add_line((1, 1), (2, 2))
        line.set_xdata('ACAD', [(1000, 'kept')])
    doc.blocks.new('TREE').add_circle((0, 0), 1)
    msp.add_blockref('TREE', (10, 10))
    doc.saveas(f'{folder}/{version}.dxf')
)");
    ASSERT_EQ(made.status, 0) << made.output;
    // GDAL too: a shapefile-like layer of points and a label written as DXF.
    WriteFile(folder / "points.csv", "WKT,name\n\"POINT (1 2)\",a\n\"POINT (3 4)\",b\n");
    const testing::CommandResult gdal =
        RunCommand("ogr2ogr -f DXF " + (folder / "gdal.dxf").string() + " " +
                   (folder / "points.csv").string());
    ASSERT_EQ(gdal.status, 0) << gdal.output;

    for (const char* name : {"R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018", "gdal"}) {
        const fs::path path = folder / (std::string(name) + ".dxf");
        const std::string original = ReadFile(path);
        const auto drawing = dxf::OpenDxf(path);
        EXPECT_FALSE(drawing->modelSpace.empty()) << name;
        EXPECT_EQ(dxf::WriteDxf(*drawing), original) << name;
    }
    const auto r2000 = dxf::OpenDxf(folder / "R2000.dxf");
    EXPECT_EQ(r2000->modelSpace[0]->text, u"سلام");  // through ANSI_1256
}

TEST_F(DxfFiles, EditsAreWrittenAndOtherProgramsReadThem) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    const testing::CommandResult made = RunPython(folder.path(), R"(
import ezdxf, sys
folder = sys.argv[0].rsplit('/', 1)[0]
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_text('old', dxfattribs={'height': 1})
line = msp.add_line((0, 0), (1, 1))
line.set_xdata('ACAD', [(1000, 'kept')])
msp.add_circle((0, 0), 3)
doc.saveas(f'{folder}/edit.dxf')
)");
    ASSERT_EQ(made.status, 0) << made.output;
    const fs::path path = folder / "edit.dxf";
    auto drawing = dxf::OpenDxf(path);
    ASSERT_EQ(drawing->modelSpace.size(), 3u);
    const std::u16string oldSeed = Widen(std::to_string(drawing->handleSeed));
    drawing->modelSpace[0]->text = u"جديد";
    drawing->modelSpace[0]->rotation = 0.5;
    drawing->modelSpace[1]->color = 1;             // the line keeps its extended data
    drawing->Erase(drawing->modelSpace[2].get());  // the circle goes
    sim::EntityRef added = drawing->AddEntity(drawing->modelSpace, sim::EntityKind::Text);
    added->text = u"تازه";
    added->height = 2;
    drawing->layers.push_back({.name = u"NEW", .color = 5});
    drawing->textStyles.push_back(
        {.name = u"farsi", .fontFile = u"naskhd.shx", .generationFlag = 2});
    dxf::SaveDxf(*drawing, path);

    const testing::CommandResult check = RunPython(folder.path(), R"(
import ezdxf, sys
folder = sys.argv[0].rsplit('/', 1)[0]
doc = ezdxf.readfile(f'{folder}/edit.dxf')
auditor = doc.audit()
print('errors', len(auditor.errors))
for e in doc.modelspace():
    extra = e.get_xdata('ACAD') if e.has_xdata('ACAD') else ''
    text = e.dxf.text if e.dxftype() == 'TEXT' else ''
    print(e.dxftype(), text, e.dxf.color, extra, e.dxf.handle)
print('layer', doc.layers.get('NEW').color)
print('style', doc.styles.get('farsi').dxf.font)
print('seed', doc.header['$HANDSEED'])
)");
    ASSERT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("errors 0"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("TEXT جديد"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("LINE  1 [DXFTag(1000, 'kept')]"), std::string::npos)
        << check.output;
    EXPECT_EQ(check.output.find("CIRCLE"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("TEXT تازه"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("layer 5"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("style naskhd.shx"), std::string::npos) << check.output;
    // The previous file is kept beside it.
    EXPECT_TRUE(fs::exists(folder / "edit.bak"));
    EXPECT_NE(ReadFile(folder / "edit.bak").find("old"), std::string::npos);
}

TEST_F(DxfFiles, NewDrawingsOpenInOtherPrograms) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    sim::Drawing drawing;
    sim::EntityRef text = drawing.AddEntity(drawing.modelSpace, sim::EntityKind::Text);
    text->text = u"نقشه";
    text->insertion = {10, 20, 0};
    text->height = 2.5;
    sim::EntityRef polyline = drawing.AddEntity(drawing.modelSpace, sim::EntityKind::LwPolyline);
    polyline->points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    polyline->closed = true;
    sim::EntityRef hatch = drawing.AddEntity(drawing.modelSpace, sim::EntityKind::Hatch);
    hatch->hatch->loops = {polyline->points};
    sim::EntityRef leader = drawing.AddEntity(drawing.modelSpace, sim::EntityKind::Leader);
    leader->points = {{0, 0, 0}, {5, 5, 0}, {10, 5, 0}};
    drawing.blocks.push_back({.name = u"WELL", .entities = {std::make_shared<sim::EntityData>()}});
    sim::EntityRef insert = drawing.AddEntity(drawing.modelSpace, sim::EntityKind::Insert);
    insert->block->blockName = u"WELL";
    const fs::path path = folder / "new.dxf";
    dxf::SaveDxf(drawing, path);
    EXPECT_NE(ReadFile(path).find("AC1032"), std::string::npos);

    const testing::CommandResult check = RunPython(folder.path(), R"(
import ezdxf, sys
folder = sys.argv[0].rsplit('/', 1)[0]
doc = ezdxf.readfile(f'{folder}/new.dxf')
auditor = doc.audit()
print('errors', len(auditor.errors), [str(e) for e in auditor.errors])
print(sorted(e.dxftype() for e in doc.modelspace()))
)");
    ASSERT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("errors 0"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("['HATCH', 'INSERT', 'LEADER', 'LWPOLYLINE', 'TEXT']"),
              std::string::npos)
        << check.output;
    // GDAL 3.6 decodes DXF strings by $DWGCODEPAGE even in UTF-8 files; its DXF_ENCODING option
    // tells it that these are UTF-8.
    const testing::CommandResult gdal =
        RunCommand("ogrinfo --config DXF_ENCODING UTF-8 -al -q " + path.string());
    ASSERT_EQ(gdal.status, 0) << gdal.output;
    EXPECT_NE(gdal.output.find("Text (String) = نقشه"), std::string::npos) << gdal.output;
}

// A leader's type is its path (straight or a spline) and whether it has an arrowhead: the host's
// leaders are saved with their own type, and a file's leaders are read with theirs, as ezdxf
// writes and reads them.
TEST_F(DxfFiles, LeadersKeepTheirTypeBothWays) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    const LeaderType types[] = {LeaderType::LineNoArrow, LeaderType::SplineNoArrow,
                                LeaderType::LineWithArrow, LeaderType::SplineWithArrow};
    const auto host = std::make_shared<sim::SimApplication>();
    const auto space = host->ActiveDocument()->ModelSpace();
    for (const LeaderType type : types) {
        const double y = 10.0 * CodeOf(type);
        space->AddLeader(DoublesVariant({0, y, 0, 5, y + 5, 0, 10, y + 5, 0}),
                         Variant(Variant::Null{}), type);
    }
    dxf::SaveDxf(*host->ActiveDrawing(), folder / "host.dxf");

    // ezdxf reads ours, and writes leaders of every type for us to read.
    const testing::CommandResult check = RunPython(folder.path(), R"(
import ezdxf, sys
folder = sys.argv[0].rsplit('/', 1)[0]
doc = ezdxf.readfile(f'{folder}/host.dxf')
print('errors', len(doc.audit().errors))
for e in doc.modelspace().query('LEADER'):
    print('leader', e.dxf.path_type, e.dxf.has_arrowhead)
made = ezdxf.new('R2018')
for spline, arrow in ((0, 0), (1, 0), (0, 1), (1, 1)):
    leader = made.modelspace().add_leader([(0, 0), (5, 5), (10, 5)])
    leader.dxf.path_type = spline
    leader.dxf.has_arrowhead = arrow
made.saveas(f'{folder}/ezdxf.dxf')
)");
    ASSERT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("errors 0"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("leader 0 0\nleader 1 0\nleader 0 1\nleader 1 1\n"),
              std::string::npos)
        << check.output;

    const auto read = dxf::OpenDxf(folder / "ezdxf.dxf");
    std::vector<LeaderType> readTypes;
    for (const sim::EntityRef& e : read->modelSpace) {
        if (e->kind == sim::EntityKind::Leader)
            readTypes.push_back(e->leaderType);
    }
    EXPECT_EQ(readTypes, std::vector<LeaderType>(std::begin(types), std::end(types)));
}

#ifndef _WIN32
// Saves into a read-only folder as a user without rights there; returns the message of the
// failure, or "" when the save went through. Root ignores folder permissions, so a root test run
// makes the attempt in a child process that has become the unprivileged user "nobody".
std::string SaveWithoutRights(const sim::Drawing& drawing, const fs::path& path) {
    if (::geteuid() != 0) {
        try {
            dxf::SaveDxf(drawing, path);
            return "";
        } catch (const dxf::DxfError& error) {
            return error.what();
        }
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string message = "could not become nobody";
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            try {
                dxf::SaveDxf(drawing, path);
                message = "";
            } catch (const dxf::DxfError& error) {
                message = error.what();
            }
        }
        [[maybe_unused]] const auto written = ::write(pipeEnds[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string message;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return message;
}
#endif

// A drawing of many texts and polylines, saved: some megabytes of DXF.
void SaveManyEntities(int count, const fs::path& path) {
    sim::Drawing drawing;
    for (int i = 0; i < count; ++i) {
        const double x = i % 100, y = i / 100;
        if (i % 2 == 0) {
            sim::EntityRef t = drawing.AddEntity(drawing.modelSpace, sim::EntityKind::Text);
            t->text = u"قطعه " + Widen(std::to_string(i));
            t->insertion = {x, y, 0};
        } else {
            sim::EntityRef p = drawing.AddEntity(drawing.modelSpace, sim::EntityKind::LwPolyline);
            p->points = {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}};
        }
    }
    dxf::SaveDxf(drawing, path);
}

// However the file is kept (read into memory, copied by the system into a file of the program's
// own and mapped, or mapped itself), it is written back the same, byte for byte, also where its
// pages were handed back behind the reading and the writing; edits land alike.
TEST_F(DxfFiles, EveryWayOfKeepingTheFileWritesItBackAlike) {
    using Access = dxf::ReadOptions::FileAccess;
    const fs::path path = folder / "large.dxf";
    SaveManyEntities(40000, path);
    ASSERT_GT(fs::file_size(path), std::uintmax_t{4} << 20);
    const std::string original = ReadFile(path);
    const auto edit = [](sim::Drawing& drawing) {
        drawing.modelSpace[10]->text = u"ويرايش";
        drawing.modelSpace[20001]->points[1].x += 5;
        drawing.Erase(drawing.modelSpace[30000].get());
    };
    std::vector<std::string> written;
    for (const Access access : {Access::Read, Access::Snapshot, Access::Map}) {
        const auto drawing = dxf::OpenDxf(path, {.modelledKinds = {}, .access = access});
        EXPECT_EQ(dxf::WriteDxf(*drawing), original) << static_cast<int>(access);
        edit(*drawing);
        dxf::SaveDxf(*drawing, folder / "saved.dxf");
        written.push_back(ReadFile(folder / "saved.dxf"));
    }
    EXPECT_NE(written[0], original);
    EXPECT_EQ(written[1], written[0]);
    EXPECT_EQ(written[2], written[0]);
    // The bytes themselves: handed back, they read the same when read again.
    for (const auto& bytes : {dxf::FileBytes::Map(path), dxf::FileBytes::Snapshot(path)}) {
        bytes->Release(0, bytes->size());
        EXPECT_EQ(bytes->View(), original);
    }
}

// Another program writing the file in place while the drawing is open: a drawing opened as a
// snapshot (the default) still saves what it read. One that mapped the file itself sees the
// change, so it refuses to be saved and says why, rather than write a mixture; a file replaced by
// a new one under its name (as this program and most others save) leaves the mapped one whole.
TEST_F(DxfFiles, AFileWrittenWhileOpenChangesNothingOrStopsTheSave) {
    const fs::path path = folder / "map.dxf";
    const auto writeInPlace = [&] {
        std::ofstream inPlace(path, std::ios::binary | std::ios::in | std::ios::out);
        inPlace << "999\nwritten over by another program\n";
        inPlace.seekp(0, std::ios::end);  // and longer, as a file written anew mostly is
        inPlace << "999\nmore\n";
    };
    WriteFile(path, SmallR12("first"));
    auto snapshot = dxf::OpenDxf(path);
    snapshot->modelSpace[0]->color = 3;
    writeInPlace();
    dxf::SaveDxf(*snapshot, folder / "kept.dxf");
    EXPECT_EQ(ReadFile(folder / "kept.dxf").find("another program"), std::string::npos);
    EXPECT_NE(ReadFile(folder / "kept.dxf").find("first"), std::string::npos);
#ifdef _WIN32
    GTEST_SKIP() << "Windows reads the file rather than map it";
#else
    using Access = dxf::ReadOptions::FileAccess;
    WriteFile(path, SmallR12("first"));
    auto drawing = dxf::OpenDxf(path, {.modelledKinds = {}, .access = Access::Map});
    drawing->modelSpace[0]->color = 3;
    WriteFile(folder / "other.dxf", SmallR12("other"));
    fs::rename(folder / "other.dxf", path);  // replaced under its name
    dxf::SaveDxf(*drawing, folder / "saved.dxf");
    EXPECT_NE(ReadFile(folder / "saved.dxf").find("first"), std::string::npos);

    WriteFile(path, SmallR12("first"));
    drawing = dxf::OpenDxf(path, {.modelledKinds = {}, .access = Access::Map});
    drawing->modelSpace[0]->color = 3;
    writeInPlace();
    try {
        dxf::SaveDxf(*drawing, folder / "refused.dxf");
        ADD_FAILURE() << "saved from a file written meanwhile";
    } catch (const dxf::DxfError& error) {
        EXPECT_NE(std::string(error.what()).find("was changed by another program"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(fs::exists(folder / "refused.dxf"));
#endif
}

TEST_F(DxfFiles, AFailedSaveLeavesTheOldFileAndSaysWhy) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only attribute does not keep new files out on Windows";
#else
    const fs::path path = folder / "map.dxf";
    WriteFile(path, SmallR12());
    auto drawing = dxf::OpenDxf(path);
    drawing->modelSpace[0]->text = u"changed";
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    fs::permissions(folder.path(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::string message = SaveWithoutRights(*drawing, path);
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_NE(message.find("cannot save"), std::string::npos) << message;
    EXPECT_EQ(ReadFile(path), SmallR12());
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path()))
        ++files;
    EXPECT_EQ(files, 1);  // no temporary file left behind
#endif
}

TEST_F(DxfFiles, ASaveThatCannotBeWrittenSaysWhy) {
    sim::Drawing drawing;
    // No such folder.
    EXPECT_THROW(dxf::SaveDxf(drawing, folder / "missing" / "map.dxf"), dxf::DxfError);
    // The target is a folder: the rename fails, nothing is left behind.
    fs::create_directories(folder / "map.dxf" / "inside");
    try {
        dxf::SaveDxf(drawing, folder / "map.dxf");
        ADD_FAILURE() << "saved over a folder";
    } catch (const dxf::DxfError& error) {
        EXPECT_NE(std::string(error.what()).find("it is a folder"), std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(fs::is_directory(folder / "map.dxf" / "inside"));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

// Targets a CAD program treats with care: a read-only drawing is refused and left as it was; a
// link is followed and stays a link; a drawing named .bak keeps its previous version beside it.
TEST_F(DxfFiles, ReadOnlyFilesLinksAndBackupNamesAreSavedAsACadProgramWould) {
    auto drawing = dxf::ReadDxf(SmallR12());
    drawing->modelSpace[0]->text = u"changed";

    const fs::path locked = folder / "locked.dxf";
    WriteFile(locked, SmallR12());
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    try {
        dxf::SaveDxf(*drawing, locked);
        ADD_FAILURE() << "a read-only drawing was replaced";
    } catch (const dxf::DxfError& error) {
        EXPECT_NE(std::string(error.what()).find("read-only"), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadFile(locked), SmallR12());

    // Making a symbolic link takes a privilege on Windows, and wine makes none: links are tried
    // on Linux only.
#ifndef _WIN32
    const fs::path real = folder / "real.dxf";
    const fs::path link = folder / "link.dxf";
    WriteFile(real, SmallR12());
    fs::create_symlink(real, link);
    dxf::SaveDxf(*drawing, link);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(ReadFile(real).find("changed"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "real.bak"));
#endif

    const fs::path backupNamed = folder / "old.bak";
    WriteFile(backupNamed, SmallR12());
    dxf::SaveDxf(*drawing, backupNamed);
    EXPECT_NE(ReadFile(backupNamed).find("changed"), std::string::npos);
    EXPECT_EQ(ReadFile(folder / "old.bak.bak"), SmallR12());
    // Saved again, the backup left by the first save is replaced by the file before this one.
    const std::string firstSave = ReadFile(backupNamed);
    drawing->modelSpace[0]->text = u"changed again";
    dxf::SaveDxf(*drawing, backupNamed);
    EXPECT_EQ(ReadFile(folder / "old.bak.bak"), firstSave);
    EXPECT_NE(ReadFile(backupNamed).find("changed again"), std::string::npos);
}

TEST(DxfSamples, TheSurveyMapHoldsEveryKindAndRoundTrips) {
    const fs::path path = fs::path(NAVISAZ_SOURCE_DIR) / "data" / "samples" / "survey_map.dxf";
    const auto drawing = dxf::OpenDxf(path);
    std::set<sim::EntityKind> kinds;
    for (const sim::EntityRef& e : drawing->modelSpace)
        kinds.insert(e->kind);
    EXPECT_EQ(kinds.size(), 7u);  // all but the circle and the line, which live in the blocks
    ASSERT_NE(drawing->FindBlock(u"TREE"), nullptr);
    EXPECT_EQ(dxf::WriteDxf(*drawing), ReadFile(path));
    std::vector<std::string> naskh, shiraz2;
    for (const sim::EntityRef& e : drawing->modelSpace) {
        if (e->style == u"farsi" || e->style == u"naskhc")
            naskh.push_back(NaskhToWindows(e->text));
        if (e->style == u"shiraz2")
            shiraz2.push_back(Shiraz2ToWindows(e->text));
    }
    EXPECT_NE(std::find(naskh.begin(), naskh.end(), testing::Cp1256("قطعه ب")), naskh.end());
    EXPECT_EQ(shiraz2, std::vector<std::string>{testing::Cp1256("باغ 12")});
}

TEST(DxfBlocks, ADwgPathThatIsMissingReadsTheDxfBesideIt) {
    ScratchFolder folder;
    WriteFile(folder / "WELL.dxf", SmallR12());
    EXPECT_EQ(dxf::BlockDrawingFile(folder / "WELL.dwg"), folder / "WELL.dxf");
    EXPECT_EQ(dxf::BlockDrawingFile(folder / "WELL.DWG"), folder / "WELL.dxf");
    WriteFile(folder / "REAL.dwg", "AC1032");
    EXPECT_EQ(dxf::BlockDrawingFile(folder / "REAL.dwg"), folder / "REAL.dwg");
    EXPECT_EQ(dxf::BlockDrawingFile(folder / "X.dxf"), folder / "X.dxf");
}

TEST(DxfBlocks, TheHostInsertsBlockDrawingsFromDxfFiles) {
    ScratchFolder folder;
    fs::create_directories(folder / "Blocks");
    WriteFile(folder / "Blocks" / "WELL.dxf", SmallR12("well"));
    auto host = std::make_shared<sim::SimApplication>();
    dxf::ReadDrawingFilesAsDxf(*host);
    const auto space = host->ActiveDocument()->ModelSpace();
    const Variant origin(Variant::Array{0.0, 0.0, 0.0});
    // Written as the program writes it, with backslashes and the ".dwg" of the original files.
    const std::u16string path = Widen((folder.path() / "").string()) + u"Blocks\\WELL.dwg";
    const EntityPtr well = space->InsertBlock(origin, path, 1, 1, 1, 0, Variant());
    EXPECT_EQ(well->Name(), u"WELL");
    ASSERT_NE(host->ActiveDrawing()->FindBlock(u"WELL"), nullptr);
    EXPECT_EQ(host->ActiveDrawing()->FindBlock(u"WELL")->entities.at(0)->text, u"well");
    EXPECT_THROW(space->InsertBlock(origin, path + u"x", 1, 1, 1, 0, Variant()), HostError);
}

}  // namespace
}  // namespace navisaz
