/*
 * Drives the conversion tool in-process through ConvertTool: each test passes an argv, captures
 * the output and error streams, and checks the exit status, the files written and the reports
 * produced. The fixture builds two drawings with testing::MakeDxf. One holds a single text, Typed
 * rendered as Naskh glyphs in a naskhd.shx style. The other holds only Latin text in an arial.ttf
 * style, which no conversion may touch. Each test writes its inputs into a fresh scratch folder,
 * runs the tool with one set of flags, and reads the results back with dxf::OpenDxf or as raw
 * bytes. Status 0 is success, 1 means some drawings failed, and 2 is bad usage.
 */
#include "tools/convert_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "contract/names.h"
#include "dxf/dxf_file.h"
#include "dxf/dxf_test_support.h"
#include "dxf/text_encoding.h"
#include "scratch_folder.h"
#include "tools/convert_fixtures.h"

namespace navisaz {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing::ReadFile;
using testing::WriteFile;

// The Persian text the glyph drawings start from. After conversion to the windows target, the
// first text of each converted output must equal it again.
constexpr const char* Typed = "مقطع فونداسيون";

// Exit status and everything the tool wrote to its two streams during one run.
struct ToolResult {
    int status;
    std::string out, err;
};

class ConvertTool_ : public ::testing::Test {
  protected:
    // Prepends the program name so the vector reads like a real argv. The final false tells the
    // tool it is not writing to a terminal, which the progress test shows keeps progress off the
    // error stream.
    ToolResult Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "navisaz-convert");
        // argv points into the strings of arguments, so arguments must stay unchanged until
        // ConvertTool returns; both live until the end of Run.
        std::vector<const char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(argument.c_str());
        std::ostringstream out, err;
        const int status = ConvertTool(static_cast<int>(argv.size()), argv.data(), out, err, false);
        return {status, out.str(), err.str()};
    }
    // The path as the tool would receive it on the command line.
    std::string P(const fs::path& path) const { return path.string(); }

    // A drawing with one Naskh text, and one with only Latin text.
    static std::string GlyphDrawing() {
        // Code page ANSI_1256 and a style whose font is naskhd.shx. The last test shows that text
        // in a romans.shx style is not taken for glyphs without --from and --style, so the font is
        // what marks this text for conversion.
        return testing::MakeDxf("AC1015", "ANSI_1256", {{"NASKHD", "naskhd.shx"}}, "",
                                testing::TextEntity("T1", "NASKHD", testing::NaskhGlyphs(Typed)));
    }
    // Same header but an arial.ttf style, so the tool finds nothing to convert and must leave the
    // file byte for byte.
    static std::string LatinDrawing() {
        return testing::MakeDxf("AC1015", "ANSI_1256", {{"L", "arial.ttf"}}, "",
                                testing::TextEntity("T1", "L", "Station 12"));
    }
    // Returns the first model-space entity's text as UTF-8. at(0) throws on an empty model space,
    // so a drawing with no text fails the test instead of reading past the end.
    static std::string FirstText(const fs::path& file) {
        return Narrow(dxf::OpenDxf(file)->modelSpace.at(0)->text);
    }

    // A fresh folder for each test. folder is declared after scratch, so scratch already exists
    // when folder is initialised from it.
    testing::ScratchFolder scratch;
    fs::path folder = scratch.path();
};

// Each case must fail with status 2 and a message. Nothing may be written: no output folder
// appears, and the input stays byte-identical after all cases.
TEST_F(ConvertTool_, BadUsageIsStatusTwoAndWritesNothing) {
    WriteFile(folder / "a.dxf", GlyphDrawing());
    const std::string in = P(folder / "a.dxf"), out = P(folder / "out");
    // The unlabelled cases: --no-backup without --in-place, --keep-mtext with the naskh target, a
    // report ending in .txt, code page 9999, code page 1251 with the naskh target, an unknown
    // --from value, and zero jobs.
    const std::vector<std::vector<std::string>> cases = {
        {"--to", "windows", "--out", out},                    // no drawings
        {"--out", out, in},                                   // no --to
        {"--to", "latin", "--out", out, in},                  // unknown target
        {"--to", "windows", in},                              // no place for the results
        {"--to", "windows", "--out", out, "--in-place", in},  // both places
        {"--to", "windows", "--out", out, "--no-backup", in},
        {"--to", "naskh", "--keep-mtext", "--out", out, in},
        {"--to", "windows", "--report", P(folder / "r.txt"), "--out", out, in},
        {"--to", "windows", "--codepage", "9999", "--out", out, in},
        {"--to", "naskh", "--codepage", "1251", "--out", out, in},
        {"--to", "windows", "--from", "naskh", "--out", out, in},  // --from without --style
        {"--to", "windows", "--from", "sade", "--style", "S", "--out", out, in},
        {"--to", "windows", "--jobs", "0", "--out", out, in},
    };
    for (const auto& arguments : cases) {
        // Joins the arguments so a failing case names itself in the assertion message.
        std::string line;
        for (const std::string& a : arguments)
            line += a + " ";
        const ToolResult result = Run(arguments);
        EXPECT_EQ(result.status, 2) << line << result.err;
        EXPECT_FALSE(result.err.empty()) << line;
    }
    EXPECT_FALSE(fs::exists(folder / "out"));
    EXPECT_EQ(ReadFile(folder / "a.dxf"), GlyphDrawing());
}

// A batch over a folder tree plus a path that does not exist. Each input is handled on its own,
// and failures go to stderr and into the report. The status is 1, not 2, because the usage was
// valid.
TEST_F(ConvertTool_, OneFailingDrawingDoesNotStopTheBatch) {
    fs::create_directories(folder / "in" / "sub" / "deeper");
    WriteFile(folder / "in" / "a.dxf", GlyphDrawing());
    WriteFile(folder / "in" / "sub" / "deeper" / "B.DXF", GlyphDrawing());
    WriteFile(folder / "in" / "sub" / "latin.Dxf", LatinDrawing());
    // Ends inside a TEXT entity, so reading it fails with a message about truncation.
    WriteFile(folder / "in" / "sub" / "broken.dxf", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n");
    // Not a .dxf, so it is skipped and not counted. Extensions match in any case, as B.DXF and
    // latin.Dxf show.
    WriteFile(folder / "in" / "notes.txt", "not a drawing");
    const ToolResult result =
        Run({"--to", "windows", "--out", P(folder / "out"), "--jobs", "2", "--report",
             P(folder / "report.json"), P(folder / "in"), P(folder / "missing")});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("broken.dxf: "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("truncated"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("missing: no such file or folder"), std::string::npos);
    // The tree is mirrored: converted drawings, and the one with nothing to convert as it was.
    EXPECT_EQ(FirstText(folder / "out" / "a.dxf"), Typed);
    EXPECT_EQ(FirstText(folder / "out" / "sub" / "deeper" / "B.DXF"), Typed);
    EXPECT_EQ(ReadFile(folder / "out" / "sub" / "latin.Dxf"), LatinDrawing());
    EXPECT_FALSE(fs::exists(folder / "out" / "sub" / "broken.dxf"));
    EXPECT_FALSE(fs::exists(folder / "out" / "notes.txt"));
    EXPECT_EQ(ReadFile(folder / "in" / "a.dxf"), GlyphDrawing());  // inputs untouched
    // Worked totals: 5 drawings are a, B, latin, broken and the missing path, while notes.txt is
    // not counted. Of these, 2 are converted, latin is unchanged, and broken and missing make the
    // 2 failures. TEXT counts one converted text in each of the two converted drawings.
    const Json report = Json::parse(ReadFile(folder / "report.json"));
    EXPECT_EQ(report["totals"]["drawings"], 5);
    EXPECT_EQ(report["totals"]["converted"], 2);
    EXPECT_EQ(report["totals"]["unchanged"], 1);
    EXPECT_EQ(report["totals"]["failed"], 2);
    EXPECT_EQ(report["totals"]["texts"]["TEXT"], 2);
    // An output folder inside the input folder is not taken for input on the next run.
    for (int run = 0; run < 2; ++run)
        Run({"--to", "windows", "--out", P(folder / "in" / "out"), P(folder / "in")});
    // Two runs write into in/out. If the second run had read in/out as input, it would have
    // created in/out/out.
    EXPECT_FALSE(fs::exists(folder / "in" / "out" / "out"));
}

// In place, a converted drawing is replaced and its original kept as a .bak beside it, unless
// --no-backup is given. A drawing with nothing to convert is not rewritten at all.
TEST_F(ConvertTool_, InPlaceKeepsTheBackupUnlessToldAndLeavesUnchangedDrawingsAlone) {
    WriteFile(folder / "a.dxf", GlyphDrawing());
    WriteFile(folder / "b.dxf", GlyphDrawing());
    WriteFile(folder / "latin.dxf", LatinDrawing());
    // Recorded so the check below proves the file was not rewritten, which equal bytes alone could
    // not show.
    const auto latinTime = fs::last_write_time(folder / "latin.dxf");
    ASSERT_EQ(
        Run({"--to", "windows", "--in-place", P(folder / "a.dxf"), P(folder / "latin.dxf")}).status,
        0);
    EXPECT_EQ(FirstText(folder / "a.dxf"), Typed);
    EXPECT_EQ(ReadFile(folder / "a.bak"), GlyphDrawing());
    EXPECT_EQ(fs::last_write_time(folder / "latin.dxf"), latinTime);
    EXPECT_FALSE(fs::exists(folder / "latin.bak"));
    ASSERT_EQ(Run({"--to", "windows", "--in-place", "--no-backup", P(folder / "b.dxf")}).status, 0);
    EXPECT_EQ(FirstText(folder / "b.dxf"), Typed);
    EXPECT_FALSE(fs::exists(folder / "b.bak"));
    // Counting every folder entry catches any temporary file left behind by the replacement.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 4u);  // a, a.bak, b, latin: no temporary file left
}

// A dry run still reports what it would convert but writes neither outputs nor backups. The
// uppercase .CSV shows the report extension is matched regardless of case.
TEST_F(ConvertTool_, DryRunReportsAndWritesNothing) {
    WriteFile(folder / "a.dxf", GlyphDrawing());
    const ToolResult result = Run({"--to", "windows", "--dry-run", "--report",
                                   P(folder / "report.CSV"), P(folder / "a.dxf")});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("1 converted"), std::string::npos) << result.out;
    EXPECT_EQ(ReadFile(folder / "a.dxf"), GlyphDrawing());
    EXPECT_FALSE(fs::exists(folder / "a.bak"));
    // Rows end in CRLF. A per-drawing row has empty kind and count, then one row per text kind
    // gives its count. The output column stays empty because a dry run writes nothing.
    const std::string csv = ReadFile(folder / "report.CSV");
    EXPECT_EQ(csv, "file,output,status,kind,handle,style,count,reason\r\n" + P(folder / "a.dxf") +
                       ",,converted,,,,,\r\n" + P(folder / "a.dxf") + ",,converted,TEXT,,,1,\r\n");
}

// Six drawings alternate Latin (even i) and glyph (odd i) content, and the outputs of one job and
// of three jobs must be byte-identical.
TEST_F(ConvertTool_, SeveralJobsGiveTheSameDrawingsAsOne) {
    fs::create_directories(folder / "in");
    for (int i = 0; i < 6; ++i)
        WriteFile(folder / "in" / ("d" + std::to_string(i) + ".dxf"),
                  i % 2 ? GlyphDrawing() : LatinDrawing());
    ASSERT_EQ(Run({"--to", "windows", "--jobs", "1", "--out", P(folder / "one"), P(folder / "in")})
                  .status,
              0);
    ASSERT_EQ(
        Run({"--to", "windows", "--jobs", "3", "--out", P(folder / "three"), P(folder / "in")})
            .status,
        0);
    for (int i = 0; i < 6; ++i) {
        const std::string name = "d" + std::to_string(i) + ".dxf";
        EXPECT_EQ(ReadFile(folder / "one" / name), ReadFile(folder / "three" / name)) << name;
#ifndef _WIN32
        // Saves on several threads leave the process's file mask as it was, and new files get
        // the permissions it gives.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // umask can only be read by setting it, so the test sets 0 and restores the old value at
        // once. With mask 022, for example, the expected mode is 0666 & ~022 = 0644.
        EXPECT_EQ(static_cast<mode_t>(fs::status(folder / "three" / name).permissions()),
                  0666 & ~mask)
            << name;
#endif
    }
}

// Progress is written to the error stream only when the last argument says it is a terminal. With
// false, the same run leaves that stream empty.
TEST_F(ConvertTool_, ProgressShowsDrawingsSpeedAndTimeOnATerminalOnly) {
    WriteFile(folder / "a.dxf", GlyphDrawing());
    // The last slot is filled once path exists, because it must point into path's buffer. The
    // count 5 passed below is the length of this array.
    const char* argv[] = {"navisaz-convert", "--to", "windows", "--dry-run", nullptr};
    const std::string path = P(folder / "a.dxf");
    argv[4] = path.c_str();
    std::ostringstream out, terminal, pipe;
    EXPECT_EQ(ConvertTool(5, argv, out, terminal, true), 0);
    EXPECT_NE(terminal.str().find("1/1 drawings, "), std::string::npos) << terminal.str();
    EXPECT_NE(terminal.str().find(" MB/s, "), std::string::npos) << terminal.str();
    EXPECT_EQ(ConvertTool(5, argv, out, pipe, false), 0);
    EXPECT_EQ(pipe.str(), "");
}

TEST_F(ConvertTool_, NamedStylesAndCodePagesReachTheConversion) {
    // An R2018 drawing whose Naskh text a Cyrillic Windows widened, in a style of another name.
    const std::string glyphs = testing::NaskhGlyphs(Typed);
    const std::string widened = Narrow(dxf::TextEncoding(false, "ANSI_1251").Decode(glyphs));
    WriteFile(folder / "a.dxf", testing::MakeDxf("AC1032", "ANSI_1251", {{"TITLES", "romans.shx"}},
                                                 "", testing::TextEntity("T1", "TITLES", widened)));
    // The lowercase titles matches the TITLES style, so style names match regardless of case.
    ASSERT_EQ(Run({"--to", "windows", "--from", "naskh", "--style", "titles", "--codepage", "1251",
                   "--out", P(folder / "out"), P(folder / "a.dxf")})
                  .status,
              0);
    EXPECT_EQ(FirstText(folder / "out" / "a.dxf"), Typed);
    // Without them the text is not a glyph text: nothing to convert.
    const ToolResult plain = Run({"--to", "windows", "--dry-run", P(folder / "a.dxf")});
    EXPECT_NE(plain.out.find("1 with nothing to convert"), std::string::npos) << plain.out;
}

}  // namespace
}  // namespace navisaz
