// The batch converter's output read by programs we did not write: ezdxf, and GDAL's ogr2ogr as
// QGIS uses it. Inputs written by ezdxf and by GDAL, whose other entities must stay as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "contract/host_error.h"
#include "contract/names.h"
#include "contract/running_hosts.h"
#include "dxf/dxf_file.h"
#include "dxf/dxf_test_support.h"
#include "engine/codepage.h"
#include "remote/loopback.h"
#include "scratch_folder.h"
#include "sim/sim_application.h"
#include "tools/convert_fixtures.h"
#include "tools/convert_tool.h"

namespace navisaz {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Letters whose glyph codes decode to themselves (Arabic yeh: the code page's own yeh).
constexpr const char* NaskhTyped = "مقطع فونداسيون";
constexpr const char* Shiraz2Typed = "سلام دنيا";
constexpr const char* IptTyped = "نقشه برداري";

int RunTool(const std::vector<std::string>& arguments, std::string& err,
            std::string* said = nullptr, HostLocator* hosts = nullptr) {
    std::vector<const char*> argv = {"navisaz-convert"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    std::ostringstream out, errors;
    const int status =
        ConvertTool(static_cast<int>(argv.size()), argv.data(), out, errors, false, hosts);
    err = errors.str();
    if (said != nullptr)
        *said = out.str();
    return status;
}

// Every entity of the drawing that is not a text, with its DXF attributes, by handle: what the
// conversion must not touch.
constexpr const char* DumpUntouched = R"(
def untouched(doc):
    found = {}
    for layout in [doc.modelspace()] + [doc.layout(n) for n in doc.layout_names() if n != 'Model']:
        for e in layout:
            if e.dxftype() not in ('TEXT', 'MTEXT', 'INSERT'):
                found[e.dxf.handle] = [e.dxftype(), sorted((k, str(v)) for k, v in e.dxfattribs().items())]
    for block in doc.blocks:
        for e in block:
            if e.dxftype() not in ('TEXT', 'MTEXT', 'ATTDEF'):
                found[block.name + ':' + e.dxf.handle] = [e.dxftype(), sorted((k, str(v)) for k, v in e.dxfattribs().items())]
    return found
)";

// Every text of the drawing as ezdxf reads it: where it stands, its kind and its plain text.
constexpr const char* DumpTexts = R"(
def texts(doc):
    found = []
    def add(where, e):
        if e.dxftype() == 'TEXT':
            found.append([where, 'TEXT', e.dxf.text, e.dxf.style])
        elif e.dxftype() == 'MTEXT':
            found.append([where, 'MTEXT', e.plain_text(), e.dxf.style])
        elif e.dxftype() == 'ATTDEF':
            found.append([where, 'ATTDEF', e.dxf.text, e.dxf.style])
        elif e.dxftype() == 'INSERT':
            for a in e.attribs:
                found.append([where, 'ATTRIB', a.dxf.text, a.dxf.style])
    for e in doc.modelspace():
        add('model', e)
    for name in doc.layout_names():
        if name != 'Model':
            for e in doc.layout(name):
                add('paper', e)
    for block in doc.blocks:
        if not block.name.startswith('*'):
            for e in block:
                add('block', e)
    return found
)";

class ConvertForGis : public ::testing::Test {
  protected:
    void SetUp() override { NAVISAZ_NEEDS_LINUX_PROGRAMS(); }

    Json Python(const std::string& program) {
        const auto result = testing::RunPython(folder, program);
        EXPECT_EQ(result.status, 0) << result.output;
        return Json::parse(
            result.output.substr(result.output.find_last_of('\n', result.output.size() - 2) + 1));
    }

    // The "Text" fields of the features GDAL reads from the drawing with the given configuration
    // options.
    std::vector<std::string> GdalTextsWith(const fs::path& drawing, const std::string& options) {
        const fs::path geojson = folder / "out.geojson";
        fs::remove(geojson);
        const auto result = testing::RunCommand("ogr2ogr " + options + " -f GeoJSON " +
                                                geojson.string() + " " + drawing.string());
        EXPECT_EQ(result.status, 0) << result.output;
        std::vector<std::string> texts;
        const Json read = Json::parse(testing::ReadFile(geojson));
        for (const Json& feature : read["features"]) {
            const Json& text = feature["properties"]["Text"];
            if (text.is_string())
                texts.push_back(text.get<std::string>());
        }
        return texts;
    }

    // Decoded as UTF-8: GDAL otherwise takes $DWGCODEPAGE even for UTF-8 files.
    std::vector<std::string> GdalTexts(const fs::path& drawing) {
        return GdalTextsWith(drawing, "--config DXF_ENCODING UTF-8");
    }

    testing::ScratchFolder scratch;
    fs::path folder = scratch.path();
};

TEST_F(ConvertForGis, GlyphTextsReadAsTypedInEzdxfAndGdal) {
    // The glyph texts as a drawing written on a Persian system holds them.
    const auto widened = [](const std::string& glyphs) {
        return Narrow(WidenBytes(CodePage::Windows1256, glyphs));
    };
    const Json glyphs = {{"naskh", widened(testing::NaskhGlyphs(NaskhTyped))},
                         {"shiraz2", widened(testing::Shiraz2Glyphs(Shiraz2Typed))},
                         {"ipt", widened(testing::IptGlyphs(IptTyped))}};
    testing::WriteFile(folder / "glyphs.json", glyphs.dump());
    const fs::path input = folder / "in" / "map.dxf";
    fs::create_directories(input.parent_path());
    Python("import ezdxf, json\n" + std::string(DumpUntouched) + R"(
g = json.load(open(')" +
           (folder / "glyphs.json").string() + R"(', encoding='utf-8'))
doc = ezdxf.new('R2018')
doc.styles.new('NASKHD', dxfattribs={'font': 'NASKHD.SHX'})
doc.styles.new('SHIRAZ2', dxfattribs={'font': 'shiraz2.shx'})
doc.styles.new('IPT', dxfattribs={'font': 'IBadr.ttf'})
msp = doc.modelspace()
msp.add_text(g['naskh'], dxfattribs={'style': 'NASKHD', 'insert': (10, 10), 'height': 2.5, 'layer': 'NAMES'})
msp.add_text(g['shiraz2'], dxfattribs={'style': 'SHIRAZ2', 'insert': (10, 20), 'height': 2.5})
# Format codes around and inside the paragraphs, as AutoCAD's editor writes them.
msp.add_mtext('{\\fArial|b0|i0;' + g['naskh'] + '\\P\\A1;{\\C1;' + g['naskh'] + '}}', dxfattribs={'style': 'NASKHD', 'insert': (40, 40), 'char_height': 2})
msp.add_line((0, 0), (100, 50), dxfattribs={'layer': 'ROADS', 'color': 3})
msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0), (10, 10)], dxfattribs={'layer': 'PARCELS', 'true_color': 0x123456})
msp.add_circle((50, 50), 7, dxfattribs={'linetype': 'DASHED'})
parcel = doc.blocks.new('PARCEL')
parcel.add_circle((0, 0), 1)
parcel.add_text(g['ipt'], dxfattribs={'style': 'IPT', 'height': 1})
parcel.add_attdef('NUM', (0, -2), dxfattribs={'style': 'NASKHD', 'height': 1}).dxf.text = g['naskh']
insert = msp.add_blockref('PARCEL', (200, 200))
insert.add_attrib('NUM', g['naskh'], (200, 198), dxfattribs={'style': 'NASKHD', 'height': 1})
doc.layout('Layout1').add_text(g['shiraz2'], dxfattribs={'style': 'SHIRAZ2', 'height': 3})
doc.layout('Layout1').add_line((0, 0), (10, 10))
doc.layouts.new('Sheet 2').add_text(g['ipt'], dxfattribs={'style': 'IPT', 'height': 3})
doc.saveas(')" +
           input.string() + R"(')
print(json.dumps(untouched(doc)))
)");
    std::string err;
    ASSERT_EQ(
        RunTool({"--to", "windows", "--out", (folder / "out").string(), (folder / "in").string()},
                err),
        0)
        << err;
    const fs::path output = folder / "out" / "map.dxf";
    const Json read = Python("import ezdxf, json\n" + std::string(DumpUntouched) + DumpTexts +
                             "doc = ezdxf.readfile('" + output.string() +
                             "')\nprint(json.dumps([texts(doc), untouched(doc), "
                             "len(doc.audit().errors)]))\n");
    const Json before =
        Python("import ezdxf, json\n" + std::string(DumpUntouched) +
               "print(json.dumps(untouched(ezdxf.readfile('" + input.string() + "'))))\n");
    std::multiset<std::string> found;
    for (const Json& text : read[0]) {
        found.insert(text[0].get<std::string>() + " " + text[1].get<std::string>() + " " +
                     text[2].get<std::string>());
        EXPECT_EQ(text[3], "farsiWin") << text.dump();
    }
    const std::string naskh = NaskhTyped, shiraz2 = Shiraz2Typed, ipt = IptTyped;
    EXPECT_EQ(found, (std::multiset<std::string>{
                         "model TEXT " + naskh, "model TEXT " + shiraz2, "model TEXT " + naskh,
                         "model TEXT " + naskh, "model ATTRIB " + naskh, "paper TEXT " + shiraz2,
                         "paper TEXT " + ipt, "block TEXT " + ipt, "block ATTDEF " + naskh}));
    EXPECT_EQ(read[1], before);  // the lines, polyline and circles as ezdxf wrote them
    EXPECT_EQ(read[2], 0);       // ezdxf's audit finds nothing wrong
    // GDAL: the model space's texts, the block's text through its insert, the attribute.
    const std::vector<std::string> gdal = GdalTexts(output);
    const std::set<std::string> gdalSet(gdal.begin(), gdal.end());
    EXPECT_EQ(gdalSet, (std::set<std::string>{naskh, shiraz2, ipt}));
    EXPECT_GE(gdal.size(), 6u);
}

TEST_F(ConvertForGis, UnicodeTextsGdalWroteBecomeNaskhAndTheRestStays) {
    const fs::path geojson = folder / "features.geojson";
    const fs::path input = folder / "gdal.dxf";
    const auto feature = [](const char* layer, Json geometry, const std::string& style) {
        Json properties = {{"Layer", layer}};
        if (!style.empty())
            properties["OGR_STYLE"] = style;
        return Json{{"type", "Feature"}, {"properties", properties}, {"geometry", geometry}};
    };
    const Json point = {{"type", "Point"}, {"coordinates", {10, 20}}};
    const Json road = {{"type", "LineString"}, {"coordinates", {{0, 0}, {5, 5}, {9, 3}}}};
    const Json well = {{"type", "Point"}, {"coordinates", {1, 1}}};
    const Json features = {
        {"type", "FeatureCollection"},
        {"features",
         {feature("NAMES", point,
                  std::string("LABEL(f:\"Arial\",t:\"") + Shiraz2Typed + "\",s:2.5g)"),
          feature("ROADS", road, ""), feature("WELLS", well, "")}}};
    testing::WriteFile(geojson, features.dump());
    const auto written =
        testing::RunCommand("ogr2ogr -f DXF " + input.string() + " " + geojson.string());
    ASSERT_EQ(written.status, 0) << written.output;
    const std::string untouched = "import ezdxf, json\n" + std::string(DumpUntouched) +
                                  "print(json.dumps(untouched(ezdxf.readfile('%s'))))\n";
    const auto dump = [&](const fs::path& file) {
        std::string program = untouched;
        program.replace(program.find("%s"), 2, file.string());
        return Python(program);
    };
    const Json before = dump(input);
    std::string err;
    ASSERT_EQ(RunTool({"--to", "naskh", "--in-place", input.string()}, err), 0) << err;
    EXPECT_EQ(dump(input), before);
    // The text is now the Naskh glyph codes of what was typed, in style "farsi", backwards.
    const Json text =
        Python("import ezdxf, json\ndoc = ezdxf.readfile('" + input.string() +
               "')\nprint(json.dumps([[e.dxf.text, e.dxf.style, e.dxf.text_generation_flag] "
               "for e in doc.modelspace().query('TEXT')]))\n");
    ASSERT_EQ(text.size(), 1u);
    // The file's code page is Western: the glyph bytes are written in it.
    EXPECT_EQ(text[0][0],
              Narrow(WidenBytes(CodePage::Windows1252, testing::NaskhGlyphs(Shiraz2Typed))));
    EXPECT_EQ(text[0][1], "farsi");
    EXPECT_EQ(text[0][2], 2);
}

// An archive as surveyors keep one: drawings of every version, those before R2007 written on a
// Western Windows (ANSI_1252), with Naskh glyph texts in model space, in a layout, in a block and
// in attributes, beside Latin texts, a layer and a block whose names have accents, degree and
// plus-minus signs. extra: more Latin text for each drawing's notes.
constexpr const char* MakeArchive = R"(
import ezdxf, json, sys
g = json.load(open(sys.argv[1], encoding='utf-8'))
extra = sys.argv[3]
for version in ['R12', 'R2000', 'R2004', 'R2010', 'R2018']:
    doc = ezdxf.new(version)
    doc.header['$DWGCODEPAGE'] = 'ANSI_1252'
    glyphs = g['utf8'] if version >= 'R2007' else g['western']
    doc.styles.new('NASKHD', dxfattribs={'font': 'NASKHD.SHX'})
    doc.layers.add('Réseau ±0.5')
    msp = doc.modelspace()
    msp.add_text(glyphs, dxfattribs={'style': 'NASKHD', 'insert': (10, 10), 'height': 2.5})
    msp.add_text("Façade côté nord, 12°30' ±0.05 m " + extra, dxfattribs={'layer': 'Réseau ±0.5', 'insert': (0, 50)})
    msp.add_line((0, 0), (100, 50), dxfattribs={'layer': 'Réseau ±0.5'})
    if version != 'R12':
        msp.add_mtext(glyphs + '\\P' + glyphs, dxfattribs={'style': 'NASKHD', 'insert': (40, 40), 'char_height': 2})
        msp.add_mtext('élévation ±0.00\\Pà 1250°', dxfattribs={'insert': (0, 90), 'char_height': 2})
    block = doc.blocks.new('Détail')
    block.add_text(glyphs, dxfattribs={'style': 'NASKHD', 'height': 1})
    block.add_text('Mur mitoyen ' + extra, dxfattribs={'height': 1, 'insert': (0, 3)})
    block.add_attdef('NUM', (0, -2), dxfattribs={'style': 'NASKHD', 'height': 1}).dxf.text = glyphs
    insert = msp.add_blockref('Détail', (200, 200))
    insert.add_attrib('NUM', glyphs, (200, 198), dxfattribs={'style': 'NASKHD', 'height': 1})
    doc.layout('Layout1').add_text(glyphs, dxfattribs={'style': 'NASKHD', 'height': 3})
    doc.layout('Layout1').add_text('échelle 1:500 ' + extra, dxfattribs={'height': 3, 'insert': (0, 9)})
    doc.saveas(sys.argv[2] + '/' + version + '.dxf')
)";

// Every string of a drawing as ezdxf reads it, but for the converted texts: the entities' DXF
// attributes by handle (the glyph texts, their style and the texts made from them left out), the
// layers, the blocks and the styles other than the converted ones; and the converted texts apart.
constexpr const char* DumpStrings = R"(
import ezdxf, json, sys
converted = ('naskhd', 'farsiwin')
doc = ezdxf.readfile(sys.argv[1])
others, texts = {}, []
def add(where, e):
    if e.dxftype() == 'INSERT':
        for a in e.attribs:
            add(where, a)
    style = e.dxf.get('style', '').lower() if e.dxf.is_supported('style') else ''
    if style in converted:
        texts.append(e.plain_text() if e.dxftype() == 'MTEXT' else e.dxf.text)
        return
    # (ezdxf gives entities of R12, which have no owners, owners of its own)
    attributes = sorted((k, str(v)) for k, v in e.dxfattribs().items() if k != 'owner')
    if e.dxftype() == 'MTEXT':
        attributes.append(('text', e.text))
    others[where + ':' + e.dxftype() + ':' + e.dxf.handle] = attributes
for layout in [doc.modelspace()] + [doc.layout(n) for n in doc.layout_names() if n != 'Model']:
    for e in layout:
        add('layout', e)
for block in doc.blocks:
    if not block.name.startswith('*'):
        for e in block:
            add(block.name, e)
print(json.dumps({'others': others, 'texts': sorted(texts),
                  'layers': sorted(l.dxf.name for l in doc.layers),
                  'blocks': sorted(b.name for b in doc.blocks),
                  'styles': sorted(s.dxf.name for s in doc.styles if s.dxf.name.lower() not in converted),
                  'codepage': doc.header.get('$DWGCODEPAGE', ''),
                  'audit': len(doc.audit().errors)}))
)";

class OldArchives : public ConvertForGis {
  protected:
    // The archive, made by ezdxf in folder/in; extra is added to the Latin texts.
    void MakeArchiveWith(const std::string& extra) {
        const Json glyphs = {
            {"western",
             Narrow(WidenBytes(CodePage::Windows1252, testing::NaskhGlyphs(NaskhTyped)))},
            {"utf8", Narrow(WidenBytes(CodePage::Windows1256, testing::NaskhGlyphs(NaskhTyped)))}};
        testing::WriteFile(folder / "glyphs.json", glyphs.dump());
        fs::create_directories(folder / "in");
        testing::WriteFile(folder / "make.py", MakeArchive);
        const auto made = testing::RunCommand("/usr/bin/python3 " + (folder / "make.py").string() +
                                              " " + (folder / "glyphs.json").string() + " " +
                                              (folder / "in").string() + " '" + extra + "'");
        ASSERT_EQ(made.status, 0) << made.output;
    }

    Json Strings(const fs::path& drawing) {
        testing::WriteFile(folder / "dump.py", DumpStrings);
        const auto result = testing::RunCommand(
            "/usr/bin/python3 " + (folder / "dump.py").string() + " " + drawing.string());
        EXPECT_EQ(result.status, 0) << result.output;
        return Json::parse(result.output);
    }

    static bool BeforeR2007(const std::string& version) { return version < "R2007"; }
    static constexpr const char* Versions[] = {"R12", "R2000", "R2004", "R2010", "R2018"};
};

TEST_F(OldArchives, EveryVersionReadsAsTypedInEzdxfAndGdalAndNothingElseChanges) {
    MakeArchiveWith("(à é è ç ê ô ü î)");
    std::string err, said;
    ASSERT_EQ(
        RunTool({"--to", "windows", "--out", (folder / "out").string(), (folder / "in").string()},
                err, &said),
        0)
        << err;
    const std::string typed = NaskhTyped;
    for (const std::string version : Versions) {
        SCOPED_TRACE(version);
        const fs::path input = folder / "in" / (version + ".dxf");
        const fs::path output = folder / "out" / (version + ".dxf");
        const Json before = Strings(input), after = Strings(output);
        // Every other string as it was: entities, layers, blocks, styles.
        EXPECT_EQ(after["others"], before["others"]);
        EXPECT_EQ(after["layers"], before["layers"]);
        EXPECT_EQ(after["blocks"], before["blocks"]);
        EXPECT_EQ(after["styles"], before["styles"]);
        EXPECT_EQ(after["audit"], 0);
        // The converted texts as typed: model space (the multi-line text split in two), the
        // layout, the block, the attribute and the attribute definition.
        const std::size_t count = BeforeR2007(version) && version == "R12" ? 5 : 7;
        EXPECT_EQ(after["texts"], Json(std::vector<std::string>(count, typed)));
        // Before R2007 the drawing is in the Arabic code page now, and says so; the user is told.
        const std::string page = BeforeR2007(version) ? "ANSI_1256" : "ANSI_1252";
        EXPECT_EQ(after["codepage"], page);
        EXPECT_EQ(
            said.find(input.string() + ": code page ANSI_1252 to ANSI_1256") != std::string::npos,
            BeforeR2007(version))
            << said;
        // GDAL, as QGIS reads it: with its default options before R2007; from R2007 on with the
        // option the README gives (GDAL decodes those by $DWGCODEPAGE otherwise).
        const std::vector<std::string> texts =
            GdalTextsWith(output, BeforeR2007(version) ? "" : "--config DXF_ENCODING UTF-8");
        const std::multiset<std::string> gdal(texts.begin(), texts.end());
        EXPECT_GE(gdal.count(typed), 3u);
        EXPECT_EQ(gdal.count("Façade côté nord, 12°30' ±0.05 m (à é è ç ê ô ü î)"), 1u);
        for (const std::string& text : gdal)
            EXPECT_EQ(text.find("\\U+"), std::string::npos) << text;
    }
}

// The archive through a running host, reached as across a process boundary (every call by
// identifier or by name, every object a reference): the host opens each drawing from its file,
// the converter changes its texts through the host's objects and the host saves it.
class ArchiveThroughHost : public OldArchives {
  protected:
    void SetUp() override {
        OldArchives::SetUp();
        dxf::ReadDrawingFilesAsDxf(*host);
        dxf::SaveDrawingsAsDxf(*host);
        hosts.Register(u"Autocad.Application.24", host);
    }

    int RunThroughHost(std::vector<std::string> arguments, std::string& err, std::string& said) {
        arguments.insert(arguments.begin(), {"--host", "com"});
        return RunTool(arguments, err, &said, &locator);
    }

    std::shared_ptr<sim::SimApplication> host = std::make_shared<sim::SimApplication>();
    RunningHosts hosts;
    remote::LoopbackLocator locator{hosts, std::make_shared<remote::Dispatcher>()};
};

TEST_F(ArchiveThroughHost, EveryVersionGetsTheTextsOfTheDxfLayerAndADamagedDrawingStopsNothing) {
    MakeArchiveWith("(à é è ç ê ô ü î)");
    testing::WriteFile(folder / "in" / "R2001-damaged.dxf", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n");
    std::string err, said;
    ASSERT_EQ(
        RunTool({"--to", "windows", "--out", (folder / "dxf").string(),
                 (folder / "in" / "R12.dxf").string(), (folder / "in" / "R2000.dxf").string(),
                 (folder / "in" / "R2004.dxf").string(), (folder / "in" / "R2010.dxf").string(),
                 (folder / "in" / "R2018.dxf").string()},
                err),
        0)
        << err;
    const fs::path report = folder / "report.json";
    EXPECT_EQ(RunThroughHost({"--to", "windows", "--out", (folder / "host").string(), "--report",
                              report.string(), (folder / "in").string()},
                             err, said),
              1);
    // The damaged drawing, third of six, is named with why; the others went on.
    EXPECT_NE(err.find("R2001-damaged.dxf: "), std::string::npos) << err;
    EXPECT_NE(said.find("3/6 " + (folder / "in" / "R2001-damaged.dxf").string() + ": failed"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("6/6 " + (folder / "in" / "R2018.dxf").string() + ": converted"),
              std::string::npos)
        << said;
    EXPECT_FALSE(fs::exists(folder / "host" / "R2001-damaged.dxf"));
    const Json files = Json::parse(testing::ReadFile(report))["files"];
    ASSERT_EQ(files.size(), 6u);
    EXPECT_EQ(files[2]["status"], "failed");
    for (const std::string version : Versions) {
        SCOPED_TRACE(version);
        const Json dxfLayer = Strings(folder / "dxf" / (version + ".dxf"));
        const Json throughHost = Strings(folder / "host" / (version + ".dxf"));
        // The same texts, the attribute and the attribute definition among them, read as typed;
        // before R2007 the host wrote the drawing in the Arabic code page, as the DXF layer
        // does, and the report says so.
        EXPECT_EQ(throughHost["texts"], dxfLayer["texts"]);
        EXPECT_EQ(
            std::count(throughHost["texts"].begin(), throughHost["texts"].end(), Json(NaskhTyped)),
            version == "R12" ? 5 : 7);
        EXPECT_EQ(throughHost["others"], dxfLayer["others"]);
        EXPECT_EQ(throughHost["layers"], dxfLayer["layers"]);
        EXPECT_EQ(throughHost["blocks"], dxfLayer["blocks"]);
        EXPECT_EQ(throughHost["codepage"], dxfLayer["codepage"]);
        EXPECT_EQ(throughHost["codepage"], BeforeR2007(version) ? "ANSI_1256" : "ANSI_1252");
        const fs::path input = folder / "in" / (version + ".dxf");
        EXPECT_EQ(
            said.find(input.string() + ": code page ANSI_1252 to ANSI_1256") != std::string::npos,
            BeforeR2007(version))
            << said;
        const auto file = std::find_if(files.begin(), files.end(),
                                       [&](const Json& f) { return f["file"] == input.string(); });
        ASSERT_NE(file, files.end());
        EXPECT_EQ(file->contains("codePage"), BeforeR2007(version));
        // GDAL with its default options, as QGIS reads a drawing before R2007.
        if (BeforeR2007(version)) {
            const std::vector<std::string> gdal =
                GdalTextsWith(folder / "host" / (version + ".dxf"), "");
            EXPECT_EQ(gdal, GdalTextsWith(folder / "dxf" / (version + ".dxf"), ""));
            EXPECT_GE(std::count(gdal.begin(), gdal.end(), std::string(NaskhTyped)), 3);
            for (const std::string& text : gdal)
                EXPECT_EQ(text.find("\\U+"), std::string::npos) << text;
        }
        EXPECT_EQ(throughHost["audit"], 0);
    }
    // Every drawing the host opened it closed again.
    EXPECT_EQ(host->drawings.size(), 1u);
}

TEST_F(ArchiveThroughHost, InPlaceTheHostSavesOverEachDrawingKeepingTheOldOne) {
    MakeArchiveWith("");
    const fs::path drawing = folder / "in" / "R2018.dxf";
    const std::string before = testing::ReadFile(drawing);
    std::string err, said;
    ASSERT_EQ(RunThroughHost({"--to", "windows", "--in-place", drawing.string()}, err, said), 0)
        << err;
    EXPECT_EQ(testing::ReadFile(folder / "in" / "R2018.bak"), before);
    const Json after = Strings(drawing);
    EXPECT_EQ(std::count(after["texts"].begin(), after["texts"].end(), Json(NaskhTyped)), 7);
    // A dry run opens, converts and closes, and saves nothing.
    const std::string converted = testing::ReadFile(drawing);
    ASSERT_EQ(RunThroughHost({"--to", "naskh", "--dry-run", drawing.string()}, err, said), 0)
        << err;
    EXPECT_NE(said.find("1/1 " + drawing.string() + ": converted"), std::string::npos) << said;
    EXPECT_EQ(testing::ReadFile(drawing), converted);
    EXPECT_EQ(host->drawings.size(), 1u);
}

TEST_F(ArchiveThroughHost, AHostThatStopsAnsweringEndsTheBatchNamingTheDrawingsDone) {
    MakeArchiveWith("");
    // At the third drawing the user starts a command of the host's own: from then on the host
    // refuses every call.
    int opened = 0;
    const sim::DrawingFileReader reader = host->documentReader;
    host->documentReader = [&](const std::u16string& path) {
        if (++opened == 3) {
            host->pendingCommand = sim::HostCommand::Polyline;
            throw HostCallRefused();
        }
        return reader(path);
    };
    std::string err, said;
    EXPECT_EQ(RunThroughHost({"--to", "windows", "--out", (folder / "host").string(),
                              (folder / "in").string()},
                             err, said),
              1);
    const std::string done = "the drawings done: " + (folder / "in" / "R12.dxf").string() + ", " +
                             (folder / "in" / "R2000.dxf").string();
    EXPECT_NE(err.find("the host went away or stopped answering"), std::string::npos) << err;
    EXPECT_NE(err.find(done), std::string::npos) << err;
    EXPECT_NE(err.find("R2010.dxf: not converted: the host went away"), std::string::npos) << err;
    EXPECT_EQ(opened, 3);  // nothing more was asked of it
    EXPECT_TRUE(fs::exists(folder / "host" / "R2000.dxf"));
    EXPECT_FALSE(fs::exists(folder / "host" / "R2004.dxf"));
    EXPECT_FALSE(fs::exists(folder / "host" / "R2018.dxf"));
}

TEST_F(ArchiveThroughHost, NoHostRunningIsAClearErrorAndBadUsageIsStatusTwo) {
    MakeArchiveWith("");
    hosts.Unregister(u"Autocad.Application.24");
    std::string err, said;
    EXPECT_EQ(RunThroughHost({"--to", "windows", "--out", (folder / "host").string(),
                              (folder / "in").string()},
                             err, said),
              1);
    EXPECT_NE(err.find("no CAD host is running"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(folder / "host"));
    hosts.Register(u"Autocad.Application.24", host);
    for (const std::vector<std::string>& usage :
         {std::vector<std::string>{"--to", "windows", "--keep-codepage", "--out",
                                   (folder / "host").string(), (folder / "in").string()},
          std::vector<std::string>{"--to", "windows", "--in-place", "--no-backup",
                                   (folder / "in").string()}}) {
        EXPECT_EQ(RunThroughHost(usage, err, said), 2);
        EXPECT_NE(err.find("with --host"), std::string::npos) << err;
    }
    EXPECT_FALSE(fs::exists(folder / "host"));
}

TEST_F(OldArchives, ACodePageIsKeptWhereTheArabicOneLacksWhatTheDrawingHolds) {
    MakeArchiveWith("Straße ñ");
    std::string err, said;
    ASSERT_EQ(RunTool({"--to", "windows", "--out", (folder / "out").string(), "--report",
                       (folder / "report.json").string(), (folder / "in" / "R2000.dxf").string()},
                      err, &said),
              0)
        << err;
    const Json before = Strings(folder / "in" / "R2000.dxf");
    const Json after = Strings(folder / "out" / "R2000.dxf");
    EXPECT_EQ(after["others"], before["others"]);  // "Straße ñ" not turned into escapes
    EXPECT_EQ(after["layers"], before["layers"]);
    EXPECT_EQ(after["codepage"], "ANSI_1252");
    EXPECT_NE(said.find("code page ANSI_1252 kept: ANSI_1256 lacks ßñ"), std::string::npos) << said;
    const Json report = Json::parse(testing::ReadFile(folder / "report.json"));
    EXPECT_EQ(report["files"][0]["codePage"]["written"], "ANSI_1252");
    // The converted texts are escapes in that page, as --keep-codepage writes them everywhere.
    ASSERT_EQ(RunTool({"--to", "windows", "--keep-codepage", "--out", (folder / "kept").string(),
                       (folder / "in").string()},
                      err, &said),
              0)
        << err;
    EXPECT_EQ(said.find("code page"), std::string::npos) << said;
    for (const std::string version : {"R12", "R2004"}) {
        const Json kept = Strings(folder / "kept" / (version + ".dxf"));
        EXPECT_EQ(kept["codepage"], "ANSI_1252");
        EXPECT_EQ(kept["others"], Strings(folder / "in" / (version + ".dxf"))["others"]);
        EXPECT_NE(kept["texts"][0].get<std::string>().find("\\U+0645"), std::string::npos);
    }
}

}  // namespace
}  // namespace navisaz
