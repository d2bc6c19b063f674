/*
 * Runs scenario files through RunScenarioTool and checks the JSON report it prints: final control
 * values, command lines sent to the host, prompt history, messages, errors and entity count, and
 * also any saved drawing. Runner writes each scenario to scenario.json in a scratch folder and
 * passes that path as the only argument; relative drawing and save names resolve in that folder. A
 * scenario's steps set controls, click them, or answer prompts, and the answers come before the
 * click whose prompts they reply to. Several tests check saved files with ezdxf or GDAL through
 * Python, guarded by NAVISAZ_NEEDS_LINUX_PROGRAMS. MixedSheet builds on Runner to pass one sheet
 * through successive font conversions.
 */
#include "tools/run_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "adapter/cadole.h"
#include "contract/names.h"
#include "dxf/dxf_file.h"
#include "dxf/dxf_test_support.h"
#include "engine/codepage.h"
#include "engine/naskh_encoder.h"
#include "scratch_folder.h"
#include "text_helpers.h"

namespace navisaz {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Exit status and both streams of one run. out holds the JSON report on success and is empty for a
// bad scenario.
struct RunResult {
    int status;
    std::string out, err;
};

class Runner : public ::testing::Test {
  protected:
    // The text is written without parsing, so invalid JSON reaches the tool and its own error can
    // be checked. The temporary ofstream is closed at the end of its statement, before the tool
    // opens the file.
    RunResult Run(const std::string& scenario) {
        const fs::path file = folder / "scenario.json";
        std::ofstream(file) << scenario;
        const std::string path = file.string();
        const char* argv[] = {"navisaz-run", path.c_str()};
        std::ostringstream out, err;
        const int status = RunScenarioTool(2, argv, out, err);
        return {status, out.str(), err.str()};
    }
    testing::ScratchFolder scratch;
    fs::path folder = scratch.path();
};

// The sample drawing sits in the source tree, located through NAVISAZ_SOURCE_DIR.
const fs::path Sample = fs::path(NAVISAZ_SOURCE_DIR) / "data" / "samples" / "survey_map.dxf";

// Collects the sample's point handles to answer a selection, and counts its texts in the farsi
// style so the run's additions can be measured.
TEST_F(Runner, RunsHandlersOnASampleDrawingAndSavesIt) {
    std::vector<std::string> points;
    int farsiBefore = 0;
    const auto sample = dxf::OpenDxf(Sample);
    for (const auto& e : sample->modelSpace) {
        if (e->kind == sim::EntityKind::Point)
            points.push_back(Narrow(e->handle));
        if (e->kind == sim::EntityKind::Text && e->style == u"farsi")
            ++farsiBefore;
    }
    ASSERT_EQ(points.size(), 6u);
    // After these steps, the two memo lines become two farsi texts at the answered point, and the
    // two selected points yield two MText labels beginning with X=. The report must also show
    // Edit2 as 1250 and Memo1 holding that number in words.
    Json scenario = {
        {"drawing", Sample.string()},
        {"steps",
         {{{"set", "Memo1"}, {"text", "سلام\nدنيا"}},
          {{"set", "ETextHt"}, {"text", "2"}},
          {{"answer", {{"point", {538250, 3951450}}}}},
          {{"click", "Button3"}},
          {{"set", "EDec"}, {"text", "2"}},
          {{"answer", {{"select", {points[0], points[1]}}}}},
          {{"click", "Button16"}},
          {{"set", "Edit2"}, {"text", "1,250"}},
          {{"click", "Edit2"}},
          {{"click", "Button9"}}}},
        {"save", (folder / "out.dxf").string()},
    };
    const RunResult result = Run(scenario.dump());
    ASSERT_EQ(result.status, 0) << result.err;
    const Json report = Json::parse(result.out);
    EXPECT_TRUE(report["errors"].empty()) << report.dump(2);
    EXPECT_EQ(report["controls"]["Edit2"], "1250");
    EXPECT_EQ(report["controls"]["Memo1"], "يک هزار و دويست و پنجاه");
    EXPECT_FALSE(report["clipboard"].get<std::string>().empty());
    // The first command line sent is compared whole, including its \r separators and the trailing
    // \x1b escape character.
    EXPECT_EQ(report["commandLine"][0], "-style Romanc\rromanc.shx\r      \x1b");
    const auto saved = dxf::OpenDxf(folder / "out.dxf");
    int farsi = 0, labels = 0;
    for (const auto& e : saved->modelSpace) {
        if (e->kind == sim::EntityKind::Text && e->style == u"farsi")
            ++farsi;
        if (e->kind == sim::EntityKind::MText && e->text.starts_with(u"X="))
            ++labels;
    }
    // Worked: the two-line memo written at one point adds exactly 2 to the sample's farsi count.
    EXPECT_EQ(farsi, farsiBefore + 2);  // the memo's two lines
    EXPECT_EQ(labels, 2);
    // The entity count covers model space and paper space together.
    EXPECT_EQ(report["entities"], saved->modelSpace.size() + saved->paperSpace.size());
}

// The three clicks install the shipped support tree into supportFolder and load its Lisp files.
// The test checks that the load lines were sent, that no history line reports a failed load or an
// unknown command, and that ncc.lin was copied.
TEST_F(Runner, TheShippedSupportTreeInstallsAndItsLispsLoad) {
    const Json scenario = {
        {"supportFolder", (folder / "support").string()},
        {"steps", {{{"click", "Button4"}}, {{"click", "Button5"}}, {{"click", "Button6"}}}},
    };
    const RunResult result = Run(scenario.dump());
    ASSERT_EQ(result.status, 0) << result.err;
    const Json report = Json::parse(result.out);
    EXPECT_TRUE(report["errors"].empty()) << report.dump(2);
    const std::vector<std::string> sent = report["commandLine"];
    // Both Kateb.lsp and kateb.lsp are expected, because sent lines are matched exactly, case
    // included.
    for (const char* expected : {"(Load \"Kateb.lsp\")\r", "(Load \"farsi.lsp\")\r",
                                 "(Load \"kateb.lsp\")\r", "kateb\r", "farsi\r"}) {
        EXPECT_NE(std::find(sent.begin(), sent.end(), expected), sent.end()) << expected;
    }
    for (const std::string line : report["history"]) {
        EXPECT_EQ(line.find("LOAD failed"), std::string::npos) << line;
        EXPECT_EQ(line.find("Unknown command"), std::string::npos) << line;
    }
    EXPECT_TRUE(fs::exists(folder / "support" / "ncc.lin"));
}

// Each bad scenario must stop with status 2 and a message naming the problem, and print no report.
// Step numbers in messages count from 1.
TEST_F(Runner, BadScenariosStopWithStatusTwo) {
    struct Case {
        std::string scenario;
        std::string message;
    };
    // 4294967296 is 2^32, one above the largest unsigned 32-bit value. 1e999 overflows a double,
    // so parsing fails before the point's shape is ever checked.
    const Case cases[] = {
        {R"({"steps": [{"click": "Button99"}]})", "step 1: unknown control \"Button99\""},
        {R"({"steps": [{"set": "Memo9", "text": "x"}]})", "unknown control \"Memo9\""},
        {R"({"steps": [ {"click": )", "not valid JSON"},
        {R"({"drawing": "nowhere.dxf"})", "drawing: no file"},
        {R"({"colour": 1})", "unknown scenario key \"colour\""},
        {R"({"steps": [{"answer": {"point": [1]}}]})", "a point is [x, y]"},
        {R"({"steps": [{"answer": "maybe"}]})", "step 1: an answer is"},
        {R"({"steps": [{"set": "Memo1"}, {"answer": {"integer": 4294967296}}]})",
         "step 2: integer 4294967296 is out of range"},
        {R"({"steps": [{"answer": {"point": [1e999, 2]}}]})", "not valid JSON"},
    };
    for (const Case& c : cases) {
        const RunResult result = Run(c.scenario);
        EXPECT_EQ(result.status, 2) << c.scenario;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

TEST_F(Runner, TheHostsOwnCommandsAreAnsweredByTheScenario) {
    // The support tree holds a line type; the catalogue later draws with "pl" like this.
    const Json scenario = {
        {"steps",
         {{{"answer", {{"point", {0, 0}}}}},
          {{"answer", {{"point", {10, 0}}}}},
          {{"answer", "enter"}},
          {{"click", "Button20"}}}},
    };
    // No polyline yet: the lister's pick of nothing is an error shown to the user.
    const RunResult result = Run(scenario.dump());
    // A step that fails is collected in the report and does not stop the run, so the status stays
    // 0 with exactly one error.
    ASSERT_EQ(result.status, 0) << result.err;
    const Json report = Json::parse(result.out);
    EXPECT_EQ(report["errors"].size(), 1u);
}

// The host as the program may find it: not running, or busy in a command of its own.
TEST_F(Runner, TheHostCanBeAbsentOrBusy) {
    // For each host state, the first message must be the program's matching text, and no entity
    // may be drawn.
    const struct {
        const char* host;
        const char16_t* message;
    } cases[] = {{"none", HostNotFoundMessage}, {"busy", HostBusyMessage}};
    for (const auto& c : cases) {
        const Json scenario = {
            {"host", c.host},
            {"steps", {{{"set", "Memo1"}, {"text", "سلام"}}, {{"click", "Button3"}}}}};
        const RunResult result = Run(scenario.dump());
        ASSERT_EQ(result.status, 0) << result.err;
        const Json report = Json::parse(result.out);
        ASSERT_FALSE(report["messages"].empty()) << c.host;
        EXPECT_EQ(report["messages"][0], Narrow(c.message)) << c.host;
        EXPECT_EQ(report["entities"], 0) << c.host;
    }
    // An unknown host value is a bad scenario, not a runtime message.
    const RunResult bad = Run(R"({"host": "asleep"})");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("host: "), std::string::npos) << bad.err;
}

// The report's history holds every prompt the host showed, and its entity count every entity of
// the drawing, those the host does not model too.
TEST_F(Runner, TheReportHoldsEveryPromptAndEveryEntity) {
    const fs::path drawing = folder / "arcs.dxf";
    // Binary mode keeps the \n line ends exactly as written on every platform.
    std::ofstream(drawing, std::ios::binary)
        << "  0\nSECTION\n  2\nENTITIES\n"
           "  0\nARC\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n 50\n0\n 51\n90\n"
           "  0\nPOLYLINE\n  8\n0\n 66\n1\n  0\nVERTEX\n  8\n0\n 10\n0\n 20\n0\n"
           "  0\nSEQEND\n  8\n0\n"
           "  0\nPOINT\n  8\n0\n 10\n5\n 20\n5\n 30\n0\n"
           "  0\nENDSEC\n  0\nEOF\n";
    // The empty selection answers the prompt raised by the Button12 click.
    const Json scenario = {{"drawing", "arcs.dxf"},
                           {"steps",
                            {{{"set", "Memo1"}, {"text", "سلام"}},
                             {{"answer", {{"point", {1, 2}}}}},
                             {{"click", "Button3"}},
                             {{"answer", {{"select", Json::array()}}}},
                             {{"click", "Button12"}}}}};
    const RunResult result = Run(scenario.dump());
    ASSERT_EQ(result.status, 0) << result.err;
    const Json report = Json::parse(result.out);
    EXPECT_EQ(report["entities"], 4);  // the arc, the polyline, the point and the new text
    // A prompt counts as shown only if some history line equals its UTF-8 form exactly.
    const auto shown = [&](const std::u16string& prompt) {
        for (const Json& line : report["history"]) {
            if (line == Narrow(prompt))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(shown(PointPrompt)) << report["history"].dump();
    EXPECT_TRUE(shown(u"Select objects: ")) << report["history"].dump();
}

// The Naskh writer on drawings in the shapes other programs write: 150 lines written and saved,
// and ezdxf reads them all in the new style, with nothing repaired that the original did not need.
TEST_F(Runner, TheNaskhWriterWritesIntoFilesOfOtherPrograms) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    const fs::path fixtures = fs::path(NAVISAZ_SOURCE_DIR) / "tests" / "dxf" / "fixtures";
    std::string memo;
    // Each of the 150 lines ends in \n, including the last. The check expects exactly 150 texts,
    // so that trailing newline adds none.
    for (int line = 1; line <= 150; ++line)
        memo += "خط " + std::to_string(line) + "\n";
    for (const char* name : {"dxfrw_comments.dxf", "entities_only.dxf", "r12_dimstyle_only.dxf"}) {
        SCOPED_TRACE(name);
        // The fixture is copied so the scenario can name it relative to the folder and the source
        // tree stays untouched.
        fs::copy_file(fixtures / name, folder / name, fs::copy_options::overwrite_existing);
        const Json scenario = {{"drawing", name},
                               {"steps",
                                {{{"set", "Memo1"}, {"text", memo}},
                                 {{"set", "ETextHt"}, {"text", "2.5"}},
                                 {{"answer", {{"point", {100, 500}}}}},
                                 {{"click", "Button3"}}}},
                               {"save", "saved.dxf"}};
        const RunResult result = Run(scenario.dump());
        ASSERT_EQ(result.status, 0) << result.err;
        const Json report = Json::parse(result.out);
        EXPECT_TRUE(report["errors"].empty()) << report.dump();
        // The script compares the number of audit fixes before and after the save. A fixture that
        // already needs repairs still passes, and only repairs added by the save make the test
        // fail.
        std::ofstream(folder / "check.py")
            << std::string(
                   "import ezdxf\n"
                   "before = ezdxf.readfile('") +
                   name +
                   "')\n"
                   "after = ezdxf.readfile('saved.dxf')\n"
                   "fixes = len(before.audit().fixes), len(after.audit().fixes)\n"
                   "texts = [e for e in after.modelspace() if e.dxftype() == 'TEXT']\n"
                   "style = after.header.get('$TEXTSTYLE')\n"
                   "print('texts', len(texts), 'in', {t.dxf.style for t in texts})\n"
                   "print('farsi', after.styles.get('farsi').dxf.font)\n"
                   "print('current style listed', after.styles.has_entry(style))\n"
                   "print('fixes', 'as before' if fixes[0] == fixes[1] else fixes)\n";
        // Runs from folder so the script's relative file names resolve there.
        const std::string output =
            testing::RunCommand("cd " + folder.string() + " && /usr/bin/python3 check.py").output;
        EXPECT_NE(output.find("texts 150 in {'farsi'}"), std::string::npos) << output;
        EXPECT_NE(output.find("farsi naskhd.shx"), std::string::npos) << output;
        EXPECT_NE(output.find("current style listed True"), std::string::npos) << output;
        EXPECT_NE(output.find("fixes as before"), std::string::npos) << output;
    }
}

// A drawing of R2000 from a Western Windows (ANSI_1252) into which the Naskh writer writes: saved,
// it is in the Arabic code page, so that ezdxf and GDAL read the texts as the writer wrote them
// (escapes in a single-line text stay escapes for both), and its Latin text stays.
TEST_F(Runner, TextsWrittenIntoADrawingBeforeR2007ReadBackAsWrittenInEzdxfAndGdal) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    // Characters outside ASCII (ç, °, ±) that must survive the change of code page.
    const std::string latin = "Façade nord, 12°30 ±0.05 m";
    std::ofstream(folder / "make.py") << "import ezdxf\n"
                                         "doc = ezdxf.new('R2000')\n"
                                         "doc.header['$DWGCODEPAGE'] = 'ANSI_1252'\n"
                                         "doc.modelspace().add_text('"
                                      << latin
                                      << "', dxfattribs={'insert': (0, 0)})\n"
                                         "doc.saveas('r2000.dxf')\n";
    const auto made = testing::RunCommand("cd " + folder.string() + " && /usr/bin/python3 make.py");
    ASSERT_EQ(made.status, 0) << made.output;
    const Json scenario = {{"drawing", "r2000.dxf"},
                           {"steps",
                            {{{"set", "Memo1"}, {"text", "مقطع فونداسيون\nچاه ۱۲"}},
                             {{"answer", {{"point", {100, 500}}}}},
                             {{"click", "Button3"}}}},
                           {"save", "saved.dxf"}};
    const RunResult result = Run(scenario.dump());
    ASSERT_EQ(result.status, 0) << result.err;
    // What the writer wrote, as the host holds it.
    std::vector<std::string> written;
    const auto saved = dxf::OpenDxf(folder / "saved.dxf");
    for (const auto& e : saved->modelSpace) {
        if (e->kind == sim::EntityKind::Text && e->style == u"farsi")
            written.push_back(Narrow(e->text));
    }
    ASSERT_EQ(written.size(), 2u);
    std::ofstream(folder / "check.py")
        << "import ezdxf, json\n"
           "doc = ezdxf.readfile('saved.dxf')\n"
           "print(json.dumps([doc.header['$DWGCODEPAGE'], [e.dxf.text for e in "
           "doc.modelspace().query('TEXT')]]))\n";
    const auto checked =
        testing::RunCommand("cd " + folder.string() + " && /usr/bin/python3 check.py");
    ASSERT_EQ(checked.status, 0) << checked.output;
    const Json ezdxf = Json::parse(checked.output);
    // The header was ANSI_1252 when made and must be ANSI_1256 after the save.
    EXPECT_EQ(ezdxf[0], "ANSI_1256");
    EXPECT_EQ(ezdxf[1], Json({latin, written[0], written[1]}));
    const auto gdal = testing::RunCommand("cd " + folder.string() +
                                          " && ogr2ogr -f GeoJSON saved.geojson saved.dxf");
    ASSERT_EQ(gdal.status, 0) << gdal.output;
    std::vector<std::string> texts;
    // ogr2ogr puts each text in its feature's Text property, and the features are compared in
    // order.
    const Json features = Json::parse(testing::ReadFile(folder / "saved.geojson"))["features"];
    for (const Json& feature : features)
        texts.push_back(feature["properties"]["Text"].get<std::string>());
    EXPECT_EQ(texts, (std::vector<std::string>{latin, written[0], written[1]}));
}

}  // namespace
}  // namespace navisaz

namespace navisaz {
namespace {

// A surveyor's mixed sheet, written by ezdxf: a point name in the standard font, a Persian street
// name typed in a Windows font, a Naskh glyph text drawn backwards and a Shiraz2 glyph text. Each
// conversion, given the whole sheet, turns only the texts of its own font and says how many it
// left alone; a text keeps its place across the conversion to the Windows font and back.
class MixedSheet : public Runner {
  protected:
    static std::string Utf8(const std::u16string& text) { return Narrow(text); }

    // Writes the sheet; the handles of its texts by name.
    Json WriteSheet() {
        // The cp1256 bytes go through WindowsToNaskh and are widened back as Windows-1256, so the
        // sheet stores glyph characters rather than the letters.
        const std::string naskh =
            Utf8(WidenBytes(CodePage::Windows1256, WindowsToNaskh(testing::Cp1256("قطعه سالار"))));
        // Raw bytes widened as Windows-1256. After the Button13 conversion this text must read as
        // the value checked at the end of the first test.
        const std::string shiraz =
            Utf8(WidenBytes(CodePage::Windows1256, std::string("QR \xCB\x61\x69")));
        // The script prints the handle map as JSON, and that map is returned as the sheet's
        // handles. The Naskh text gets text generation flag 2 (backwards in DXF), which the
        // position checks later depend on.
        const testing::CommandResult made =
            testing::RunPython(folder,
                               "import ezdxf, json\n"
                               "doc = ezdxf.new('R2010')\n"
                               "doc.styles.new('farsi', dxfattribs={'font': 'naskhd.shx', "
                               "'generation_flags': 2})\n"
                               "doc.styles.new('shiraz', dxfattribs={'font': 'SHIRAZ2.SHX'})\n"
                               "doc.styles.new('street', dxfattribs={'font': 'arial.ttf'})\n"
                               "msp = doc.modelspace()\n"
                               "def text(s, style, x, y, flags=0):\n"
                               "    return msp.add_text(s, height=2, dxfattribs={'style': style, "
                               "'insert': (x, y), 'text_generation_flag': flags}).dxf.handle\n"
                               "handles = {'point': text('P1', 'Standard', 10, 10),\n"
                               "  'street': text('خيابان آزادي', 'street', 10, 30),\n"
                               "  'naskh': text('" +
                                   naskh +
                                   "', 'farsi', 100, 50, 2),\n"
                                   "  'shiraz': text('" +
                                   shiraz +
                                   "', 'shiraz', 10, 70)}\n"
                                   "doc.saveas('" +
                                   (folder / "sheet.dxf").string() +
                                   "')\n"
                                   "print(json.dumps(handles))\n");
        EXPECT_EQ(made.status, 0) << made.output;
        return Json::parse(made.output);
    }

    // The sheet's texts as ezdxf reads them from file: contents, style and insertion point.
    Json ReadTexts(const std::string& file) {
        // Maps each handle to [text, style, x, y], so entries can be compared across files by
        // handle.
        const testing::CommandResult read = testing::RunPython(
            folder,
            "import ezdxf, json\n"
            "doc = ezdxf.readfile('" +
                (folder / file).string() +
                "')\n"
                "print(json.dumps({t.dxf.handle: [t.dxf.text, t.dxf.style, "
                "t.dxf.insert.x, t.dxf.insert.y] for t in doc.modelspace().query('TEXT')}))\n");
        EXPECT_EQ(read.status, 0) << read.output;
        return Json::parse(read.output);
    }

    // Runs one conversion over every text of the sheet in file, saving into saved.
    Json Convert(const Json& handles, const std::string& file, const char* button,
                 const std::string& saved) {
        // Every text on the sheet is selected, so each conversion must skip the texts of other
        // fonts by itself.
        std::vector<std::string> all;
        for (const auto& [name, handle] : handles.items())
            all.push_back(handle);
        const Json scenario = {{"drawing", (folder / file).string()},
                               {"steps", {{{"answer", {{"select", all}}}}, {{"click", button}}}},
                               {"save", (folder / saved).string()}};
        const RunResult result = Run(scenario.dump());
        EXPECT_EQ(result.status, 0) << result.err;
        const Json report = Json::parse(result.out);
        EXPECT_TRUE(report["errors"].empty()) << report.dump(2);
        // Only the history is returned, because the conversions state their counts there.
        return report["history"];
    }

    // A line counts only if some history entry equals it whole, compared as UTF-8.
    static bool Said(const Json& history, const char16_t* line) {
        return std::find(history.begin(), history.end(), Narrow(line)) != history.end();
    }
};

TEST_F(MixedSheet, EachConversionTurnsOnlyTheTextsOfItsFont) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    const Json h = WriteSheet();
    const Json before = ReadTexts("sheet.dxf");

    // Button12 must change only the Naskh text; the other three entries must equal the originals
    // exactly.
    const Json toWindows = Convert(h, "sheet.dxf", "Button12", "windows.dxf");
    EXPECT_TRUE(Said(toWindows, u"1 متن به فونت ويندوز تبديل شد")) << toWindows.dump();
    EXPECT_TRUE(Said(toWindows, u"3 متن ديگر دست نخورد")) << toWindows.dump();
    const Json windows = ReadTexts("windows.dxf");
    for (const char* untouched : {"point", "street", "shiraz"})
        EXPECT_EQ(windows[h[untouched]], before[h[untouched]]) << untouched;
    const Json& decoded = windows[h["naskh"]];
    EXPECT_EQ(decoded[0], "قطعه سالار");
    EXPECT_EQ(decoded[1], "farsiWin");
    // Drawn backwards it reached left from x 100; drawn forwards now it starts further left.
    EXPECT_LT(decoded[2].get<double>(), 100 - 2);

    // Button2 turns both Windows-font texts into the farsi style, the decoded one and the
    // arial.ttf street name, while point and shiraz stay as they were.
    const Json toNaskh = Convert(h, "windows.dxf", "Button2", "naskh.dxf");
    EXPECT_TRUE(Said(toNaskh, u"2 متن به نسخ تبديل شد")) << toNaskh.dump();
    EXPECT_TRUE(Said(toNaskh, u"2 متن ديگر دست نخورد")) << toNaskh.dump();
    const Json naskh = ReadTexts("naskh.dxf");
    for (const char* untouched : {"point", "shiraz"})
        EXPECT_EQ(naskh[h[untouched]], before[h[untouched]]) << untouched;
    EXPECT_EQ(naskh[h["street"]][1], "farsi");
    // Back in Naskh, the text stands where it stood.
    const Json& again = naskh[h["naskh"]];
    // The round trip restores the exact glyph text, and the insertion point within 1e-6, so two
    // conversions do not drift it.
    EXPECT_EQ(again[0], before[h["naskh"]][0]);
    EXPECT_NEAR(again[2].get<double>(), 100, 1e-6);
    EXPECT_NEAR(again[3].get<double>(), 50, 1e-9);

    // A third Naskh-to-Windows pass: the Shiraz2 text is still left for its own command.
    const Json shirazToWindows = Convert(h, "naskh.dxf", "Button13", "shiraz.dxf");
    EXPECT_TRUE(Said(shirazToWindows, u"1 متن به فونت ويندوز تبديل شد")) << shirazToWindows.dump();
    EXPECT_EQ(ReadTexts("shiraz.dxf")[h["shiraz"]][0], "باغ 12");
}

// Repairing names only the texts it changed.
TEST_F(MixedSheet, RepairCountsOnlyTheTextsItMended) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    // Text b holds a literal backslash-U escape. The C++ literal halves the backslashes for
    // Python, and Python halves them again, leaving \U+0633x. Text a needs nothing, so Button1
    // must report exactly one text mended.
    const testing::CommandResult made =
        testing::RunPython(folder,
                           "import ezdxf, json\n"
                           "doc = ezdxf.new('R2010')\n"
                           "msp = doc.modelspace()\n"
                           "a = msp.add_text('P1', height=1).dxf.handle\n"
                           "b = msp.add_text('\\\\U+0633x', height=1).dxf.handle\n"
                           "doc.saveas('" +
                               (folder / "damaged.dxf").string() +
                               "')\n"
                               "print(json.dumps({'a': a, 'b': b}))\n");
    ASSERT_EQ(made.status, 0) << made.output;
    const Json history = Convert(Json::parse(made.output), "damaged.dxf", "Button1", "mended.dxf");
    EXPECT_TRUE(Said(history, u"1 متن تصحيح شد")) << history.dump();
}

}  // namespace
}  // namespace navisaz
