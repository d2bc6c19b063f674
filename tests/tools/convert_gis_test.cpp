// The batch converter's output read by programs we did not write: ezdxf, and GDAL's ogr2ogr as
// QGIS uses it. Inputs written by ezdxf and by GDAL, whose other entities must stay as they were.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "cad/names.h"
#include "dxf/dxf_test_support.h"
#include "engine/codepage.h"
#include "scratch_folder.h"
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

int RunTool(const std::vector<std::string>& arguments, std::string& err) {
    std::vector<const char*> argv = {"navisaz-convert"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    std::ostringstream out, errors;
    const int status = ConvertTool(static_cast<int>(argv.size()), argv.data(), out, errors, false);
    err = errors.str();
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

    // The "Text" fields of the features GDAL reads from the drawing (its strings decoded as
    // UTF-8: GDAL otherwise takes $DWGCODEPAGE even for UTF-8 files).
    std::vector<std::string> GdalTexts(const fs::path& drawing) {
        const fs::path geojson = folder / "out.geojson";
        const auto result = testing::RunCommand("ogr2ogr --config DXF_ENCODING UTF-8 -f GeoJSON " +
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
msp.add_mtext(g['naskh'] + '\\P' + g['naskh'], dxfattribs={'style': 'NASKHD', 'insert': (40, 40), 'char_height': 2})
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

}  // namespace
}  // namespace navisaz
