/*
 * Tests the text tool's entry point, RunTextTool, by passing it arguments and standard input
 * through string streams and checking the exit status, standard output and error text.
 * Table-driven cases check that encoding, decoding and number words succeed with status 0, and
 * that bad input or bad arguments stop with status 2 after the lines already written. One test
 * builds its expected output from the engine's own WindowsToNaskh, WidenBytes and EncodeUtf8
 * rather than fixed bytes. Custom stream buffers count output flushes and note when the first
 * error message begins.
 */
#include "tools/text_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/codepage.h"
#include "engine/naskh_encoder.h"
#include "engine/utf8.h"
#include "text_helpers.h"

namespace navisaz {
namespace {

// The exit status of one run and everything it wrote to standard output and standard error.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// RunTextTool takes argc and argv as main does, so the program name is put in front as argv[0];
// args is taken by value, so the caller's vector is unchanged.
ToolRun RunTool(std::vector<const char*> args, const std::string& input = "") {
    args.insert(args.begin(), "navisaz-text");
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunTextTool(static_cast<int>(args.size()), args.data(), in, out, err);
    return {status, out.str(), err.str()};
}

// Each case must end with status 0 and exactly the expected output; a failing run prints its error
// text.
TEST(TextTool, EncodesDecodesAndSpells) {
    struct Case {
        std::vector<const char*> args;
        std::string input;
        std::string output;
    };
    // The two --codepage 1252 cases give the same output with the option before or after the
    // subcommand, and the words case ending in "\r\n" keeps the carriage return in its output
    // line.
    const Case cases[] = {
        {{"encode", "--font", "naskh", "--out", "hex"}, "سلام\nلا\n", "73 EC A5\nED\n"},
        {{"encode", "--font", "naskh", "--in", "cp1256", "--out", "hex"},
         testing::Cp1256("کتاب") + "\n",
         "3A 9D 97 93\n"},
        {{"encode", "--font", "naskh", "--out", "cp1256"}, "صبح", "\x77\x91%%176\n"},
        {{"encode", "--font", "naskh"}, "سلام\n", "s\xD9\x89\xC2\xA5\n"},  // 73 EC A5 widened
        {{"--codepage", "1252", "encode", "--font", "naskh"}, "سلام\n", "s\xC3\xAC\xC2\xA5\n"},
        {{"encode", "--font", "naskh", "--codepage", "1252"}, "سلام\n", "s\xC3\xAC\xC2\xA5\n"},
        {{"encode", "--font", "ipt", "--out", "hex"}, "سلام\n", "C9 43 C7 73\n"},
        {{"encode", "--font", "naskh", "--out", "hex"}, "ب\r\n", "93 0D\n"},  // CR kept
        {{"decode", "--font", "naskh"}, "s\xD9\x89\xC2\xA5\n", "سلام\n"},
        {{"decode", "--font", "naskh", "--out", "hex"}, "w\xE2\x80\x98%%177\n", "D5 C8 CD\n"},
        {{"decode", "--font", "shiraz2", "--out", "hex"}, "al\nQR\n", "C8 C7\n31 32\n"},
        {{"decode", "--font", "ipt", "--out", "hex"},
         "\xD8\xA9"
         "C\xD8\xA7s\n",
         "D3 E1 C7 E3\n"},
        {{"words", "21", "-5", "0"}, "", "بيست و يک\nمنفي پنج\nصفر\n"},
        {{"words"}, "1000\r\n$10\n", "يک هزار\r\nشانزده\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.args, c.input);
        EXPECT_EQ(run.status, 0) << run.err;
        // c.args[0] is the first argument the case gave, usually the subcommand, because RunTool
        // added the program name only to its own copy.
        EXPECT_EQ(run.out, c.output) << c.args[0];
    }
}

// The second line holds a character the Naskh encoder has no byte for; it comes out as '?' (3F),
// the run still ends with status 0, and the warning names the line and how many characters were
// replaced.
TEST(TextTool, UnmappableCharactersAreWrittenAsQuestionMarksWithAWarning) {
    const ToolRun run =
        RunTool({"encode", "--font", "naskh", "--out", "hex"}, "ok\na\xE4\xB8\x80\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "6F 6B\n61 3F\n");
    EXPECT_NE(run.err.find("line 2: 1 character"), std::string::npos) << run.err;
}

// Input lines are reported by line number and command-line values by argument number; usage errors
// such as an unknown font, a missing --font, an unknown option, code page 850 or no subcommand
// print nothing to standard output.
TEST(TextTool, BadInputStopsWithStatusTwoAfterTheGoodLines) {
    struct Case {
        std::vector<const char*> args;
        std::string input;
        std::string output;
        std::string message;
    };
    const Case cases[] = {
        {{"encode", "--font", "naskh", "--out", "hex"},
         "ب\nx\xFFy\nب\n",
         "93\n",
         "line 2: invalid UTF-8 at byte 2"},
        {{"decode", "--font", "naskh"}, "\xC3\n", "", "line 1: invalid UTF-8"},
        {{"words"}, "12\nabc\n5\n", "دوازده\n", "line 2: \"abc\" is not a whole number"},
        {{"words", "7", "1.5"}, "", "هفت\n", "argument 2: \"1.5\" is not a whole number"},
        {{"words"}, "99999999999999999999\n", "", "is not a whole number"},
        {{"encode", "--font", "arial"}, "", "", "font"},
        {{"encode"}, "", "", "--font"},
        {{"--frobnicate", "words"}, "", "", "frobnicate"},
        {{"--codepage", "850", "words", "1"}, "", "", "codepage"},
        {{}, "", "", "subcommand"},
    };
    // Only the lines before the bad one may be in the output, and the error text must contain the
    // case's message.
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.args, c.input);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, c.output) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// The drawing text the tool prints is the glyph bytes widened with the chosen code page, for
// every byte the encoder can write.
TEST(TextTool, DrawingTextIsTheGlyphsWidenedWithTheCodePage) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) {
        // A newline would split the input into two lines, so the remaining 255 bytes form a single
        // line.
        if (b != '\n') {
            everyByte.push_back(static_cast<char>(b));
        }
    }
    // Both code pages are run over the same bytes; the tool ends the line with a newline, so one
    // is added to the expected text.
    for (const auto& [name, page] :
         {std::pair{"1256", CodePage::Windows1256}, std::pair{"1252", CodePage::Windows1252}}) {
        const ToolRun run = RunTool(
            {"--codepage", name, "encode", "--font", "naskh", "--in", "cp1256"}, everyByte + "\n");
        EXPECT_EQ(run.out, EncodeUtf8(WidenBytes(page, WindowsToNaskh(everyByte))) + "\n") << name;
    }
}

// Output that counts its flushes.
class CountedFlushes : public std::stringbuf {
  public:
    // Counts sync calls; a flush of an ostream over this buffer reaches sync, so each flush adds
    // one.
    int flushes = 0;

  protected:
    int sync() override {
        ++flushes;
        return std::stringbuf::sync();
    }
};

// Error output that notes how often the output had been flushed when the first message began.
class FirstMessage : public std::stringbuf {
  public:
    explicit FirstMessage(const CountedFlushes& output) : output_(output) {}
    // Stays -1 until the error stream first writes through xsputn, then holds the output's flush
    // count at that moment.
    int outputFlushesBefore = -1;

  protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        // Only the first write records the count, so later messages do not overwrite it.
        if (outputFlushesBefore < 0) {
            outputFlushesBefore = output_.flushes;
        }
        return std::stringbuf::xsputn(text, count);
    }

  private:
    // Refers to the output buffer, which must outlive this one; the test declares it first for
    // that reason.
    const CountedFlushes& output_;
};

// Every line flushed would cost a system call per line on a large file; the output is flushed
// once at the end, or once before a message so that the lines before it are out first.
TEST(TextTool, FlushesOnlyBeforeAMessageAndAtTheEnd) {
    struct Case {
        std::vector<const char*> args;
        std::string lastLine;
        int status;
        // With 500 lines of "12" written before the last line, a value of 1 means the output was
        // flushed exactly once before the message started.
        int flushesBeforeMessage;  // -1: no message
    };
    const Case cases[] = {
        {{"words"}, "5\n", 0, -1},
        {{"words"}, "abc\n", 2, 1},
        {{"encode", "--font", "naskh"}, "a\xE4\xB8\x80\n", 0, 1},  // the warning about the '?'
    };
    for (const Case& c : cases) {
        std::string input;
        // Enough lines that flushing after each one would show up as hundreds of syncs.
        for (int i = 0; i < 500; ++i) {
            input += "12\n";
        }
        std::istringstream in(input + c.lastLine);
        CountedFlushes outBuffer;
        FirstMessage errBuffer(outBuffer);
        std::ostream out(&outBuffer), err(&errBuffer);
        std::vector<const char*> args = c.args;
        args.insert(args.begin(), "navisaz-text");
        EXPECT_EQ(RunTextTool(static_cast<int>(args.size()), args.data(), in, out, err), c.status);
        EXPECT_EQ(errBuffer.outputFlushesBefore, c.flushesBeforeMessage) << c.lastLine;
        // At most one flush before a message and one at the end.
        EXPECT_LE(outBuffer.flushes, 2) << c.lastLine;
        const std::string lines = outBuffer.str();
        // A successful run prints all 501 lines; when the last line is bad, only the 500 before it
        // are written.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), c.status == 0 ? 501 : 500)
            << c.lastLine;
    }
}

// Help goes to standard output with status 0 and mentions the encode subcommand.
TEST(TextTool, HelpIsNotAnError) {
    const ToolRun run = RunTool({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("encode"), std::string::npos);
}

}  // namespace
}  // namespace navisaz
