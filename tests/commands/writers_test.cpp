/*
 * Tests the commands that write the memo's lines into the drawing as Naskh or IPT glyphs, copy its
 * IPT form to the clipboard, spell numbers in Persian words, and the number parsing every numeric
 * field shares. The Writers fixture adds Glyphs, which turns a UTF-8 Persian literal into the
 * exact text a command should write. Tests fill controls, queue the user's picks or escapes, click
 * a command, then inspect model and paper space, the platform's errors, messages, clipboard and
 * pointer previews, and the host's command log and history.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "commands/command_fixture.h"
#include "commands/memo_to_drawing.h"
#include "commands/writers.h"
#include "contract/names.h"
#include "engine/ipt_encoder.h"
#include "engine/naskh_encoder.h"
#include "engine/number_words.h"
#include "scratch_folder.h"
#include "support/number_parse.h"
#include "text_helpers.h"

namespace navisaz {
namespace {

namespace fs = std::filesystem;

class Writers : public testing::CommandFixture {
  protected:
    // The literal is converted to Windows-1256 bytes, run through the encoder, and the encoded
    // bytes widened back from Windows-1256, so expected and written texts compare as char16_t
    // strings.
    std::u16string Glyphs(std::string (*encode)(std::string_view), const char* persian) {
        return WidenBytes(CodePage::Windows1256, encode(testing::Cp1256(persian)));
    }
};

// Plain functions whose address fits the encoder parameter of Glyphs.
std::string Naskh(std::string_view text) {
    return WindowsToNaskh(text);
}
std::string Ipt(std::string_view text) {
    return WindowsToIpt(text);
}

TEST_F(Writers, NaskhWriterWritesEachLineOnePitchLower) {
    struct Case {
        const char* name;
        bool modelSpace;
        char16_t separator;
        const char16_t* height;
        // The pitch is one and a half heights: 2.5 gives 3.75 and 1 gives 1.5, so the text height
        // 2 * pitch / 3 gives the typed height back.
        double pitch;
    };
    const Case cases[] = {
        {"model space", true, u'.', u"2.5", 3.75},
        {"paper space", false, u'.', u"2.5", 3.75},
        {"comma separator", true, u',', u"2,5", 3.75},
        {"height one", true, u'.', u"1", 1.5},
    };
    // Spaces are cleared on each pass so the sizes below count only this case's texts.
    for (const Case& c : cases) {
        drawing().modelSpace.clear();
        drawing().paperSpace.clear();
        drawing().modelSpaceActive = c.modelSpace;
        platform.decimalSeparator = c.separator;
        // The empty middle line writes no text but keeps its place, and the Persian digits are
        // written as 12.
        controls.SetText(Control::Memo, u"سلام\r\n\r\nکتاب ۱۲");
        controls.SetText(Control::TextHeight, c.height);
        // The pick has a z of 5, yet every text is inserted at z 0.
        user->QueuePoint(100, 200, 5);
        Click(WriteMemoAsNaskh);
        EXPECT_TRUE(platform.errors.empty()) << c.name;
        const auto& space = c.modelSpace ? drawing().modelSpace : drawing().paperSpace;
        ASSERT_EQ(space.size(), 2u) << c.name;
        EXPECT_EQ(space[0]->text, Glyphs(Naskh, "سلام")) << c.name;
        EXPECT_EQ(space[1]->text, Glyphs(Naskh, "کتاب 12")) << c.name;
        EXPECT_EQ(space[0]->insertion, (Point3{100, 200, 0})) << c.name;
        // For the first case the second text sits at 200 - 2 * 3.75 = 192.5.
        EXPECT_EQ(space[1]->insertion, (Point3{100, 200 - 2 * c.pitch, 0})) << c.name;
        for (const auto& text : space) {
            EXPECT_EQ(text->style, u"farsi");
            EXPECT_EQ(text->height, 2 * c.pitch / 3);
        }
        // While the user picked, the texts showed at the pointer as they were then written.
        ASSERT_GE(platform.textsAtPointer.size(), 2u) << c.name;
        // The second-to-last preview shows both texts offset from the pick: x 0 and y their
        // insertion less 200; the last one is empty, clearing the preview.
        const std::vector<PlacedText>& shown = *(platform.textsAtPointer.end() - 2);
        ASSERT_EQ(shown.size(), 2u) << c.name;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(shown[i], (PlacedText{space[i]->text, 0, space[i]->insertion.y - 200,
                                            space[i]->height, u"farsi"}))
                << c.name;
        }
        EXPECT_TRUE(platform.textsAtPointer.back().empty()) << c.name;
    }
    // The point was asked with the prompt first: no rubber band.
    EXPECT_EQ(user->pickBases.back(), std::nullopt);
    EXPECT_EQ(host->history.back(), PointPrompt);
}

TEST_F(Writers, NaskhWriterFailures) {
    // An empty memo still asks for the point and writes nothing.
    user->QueuePoint(0, 0);
    Click(WriteMemoAsNaskh);
    EXPECT_EQ(user->pickBases.size(), 1u);
    EXPECT_TRUE(drawing().modelSpace.empty());

    // A height that is not a number stops before the prompt.
    controls.SetText(Control::Memo, u"سلام");
    controls.SetText(Control::TextHeight, u"abc");
    Click(WriteMemoAsNaskh);
    // The error repeats the text as typed, and pickBases stays at 1: no point was asked.
    EXPECT_EQ(platform.errors,
              std::vector<std::u16string>{u"'abc' is not a valid floating point value"});
    EXPECT_EQ(user->pickBases.size(), 1u);

    // A cancelled pick ends the command with the host's message.
    controls.SetText(Control::TextHeight, u"1");
    // The escape adds a second error and writes nothing.
    user->QueueEscape();
    Click(WriteMemoAsNaskh);
    EXPECT_EQ(platform.errors.size(), 2u);
    EXPECT_TRUE(drawing().modelSpace.empty());

    // A height that is not positive reaches the host, after the pick, and the host's refusal
    // follows the sentence saying what is wrong.
    for (const char16_t* height : {u"0", u"-2"}) {
        controls.SetText(Control::TextHeight, height);
        user->QueuePoint(0, 0);
        Click(WriteMemoAsNaskh);
        EXPECT_EQ(platform.errors.back(),
                  u"The text height must be greater than zero: the text was not written.\n"
                  u"Invalid argument Height: must be positive");
    }
    // One pick for the empty memo, one cancelled, and one for each of the two bad heights.
    EXPECT_EQ(user->pickBases.size(), 4u);  // the point was asked each time
    EXPECT_TRUE(drawing().modelSpace.empty());

    // No host: the adapter says so and nothing else happens.
    hosts.Clear();
    Click(WriteMemoAsNaskh);
    EXPECT_EQ(platform.messages.front(), HostNotFoundMessage);
    // Without a host the error count stays at 4; only the host-not-found message is added.
    EXPECT_EQ(platform.errors.size(), 4u);
}

TEST_F(Writers, IptWriterAlwaysWritesIntoModelSpace) {
    // Paper space is active, yet the IPT writer still writes into model space.
    drawing().modelSpaceActive = false;
    controls.SetText(Control::Memo, u"سلام\n\nبب");
    controls.SetText(Control::TextHeight, u"2");
    user->QueuePoint(10, 20);
    Click(WriteMemoAsIpt);
    ASSERT_EQ(drawing().modelSpace.size(), 2u);
    EXPECT_TRUE(drawing().paperSpace.empty());
    EXPECT_EQ(drawing().modelSpace[0]->text, Glyphs(Ipt, "سلام"));
    // Height 2 gives a pitch of 3, so the second line, two pitches down from 20, is at 14.
    EXPECT_EQ(drawing().modelSpace[1]->insertion, (Point3{10, 14, 0}));
    EXPECT_EQ(drawing().modelSpace[1]->style, u"farsiIPT");
    // The farsiIPT style the writer uses names IBadr.ttf as its font.
    EXPECT_EQ(drawing().FindTextStyle(u"farsiIPT")->fontFile, u"IBadr.ttf");
}

TEST_F(Writers, IptTextOfTheWholeMemoGoesToTheClipboard) {
    controls.SetText(Control::Memo, u"سلام\nبب");
    Click(CopyMemoAsIpt);
    // The memo's lines are joined with a carriage return and line feed and encoded as one text,
    // not line by line.
    EXPECT_EQ(platform.clipboard,
              WidenBytes(CodePage::Windows1256,
                         WindowsToIpt(testing::Cp1256("سلام") + "\r\n" + testing::Cp1256("بب"))));
    EXPECT_TRUE(host->commandLog.empty());  // no connection to the host
}

// Separators such as commas, spaces and the Persian thousands separator are dropped from the field
// while the digits keep their script; 20 nines overflow a 64-bit value and give the not-a-number
// message, but an empty field gives none.
TEST_F(Writers, NumberSpeller) {
    struct Case {
        const char16_t* typed;
        const char16_t* field;  // what Edit2 holds afterwards
        std::int64_t spelled;   // -1: the memo keeps its text
        std::u16string message;
    };
    const Case cases[] = {
        {u"1000", u"1000", 1000, u""},
        {u"1,000", u"1000", 1000, u""},
        {u"12 500", u"12500", 12500, u""},
        {u"-7", u"-7", -7, u""},
        {u"۱۲۵۰", u"۱۲۵۰", 1250, u""},             // Persian digits
        {u"١٢٥", u"١٢٥", 125, u""},                // Arabic-Indic digits
        {u"۱٬۲۵۰٬۰۰۰", u"۱۲۵۰۰۰۰", 1250000, u""},  // the Persian thousands separator
        {u"۱۲a", u"۱۲a", -1, u"۱۲a يک عدد نميباشد"},
        {u"12a", u"12a", -1, u"12a يک عدد نميباشد"},
        {u"", u"", -1, u""},
        {u"99999999999999999999", u"99999999999999999999", -1,
         u"99999999999999999999 يک عدد نميباشد"},
    };
    for (const Case& c : cases) {
        controls.SetText(Control::Memo, u"before");
        controls.SetText(Control::NumberToSpell, c.typed);
        // Cleared on each pass so each case's expected messages stand alone.
        platform.messages.clear();
        Click(SpellNumberIntoMemo);
        EXPECT_EQ(controls.Text(Control::NumberToSpell), c.field);
        EXPECT_EQ(controls.Text(Control::Memo),
                  c.spelled == -1 ? u"before"
                                  : WidenBytes(CodePage::Windows1256, NumberToWords(c.spelled)));
        EXPECT_EQ(platform.messages, c.message.empty() ? std::vector<std::u16string>{}
                                                       : std::vector<std::u16string>{c.message});
    }
}

// The warning lists each lacking character in the order met, after the fixed message; the lines
// are written all the same.
TEST_F(Writers, NaskhLinesWithCharactersTheFontLacksAreWrittenWithAWarning) {
    struct Case {
        const char16_t* memo;
        std::u16string lacking;  // empty: no warning
    };
    const Case cases[] = {
        {u"خيابان آزادي ۱۲\nقطعه 3/5 - 1,250.5 (40%)", u""},
        {u"پلاک A-12\nکوچه b", u"Ab"},
        {u"سطح ~ 40%\nباغ", u"~"},
        // Passed through on the codes of letter forms: ، as ن, ؟ as ع, « as د, ؛ as س.
        {u"سلام، خوبي؟\n«۱۲»؛ & أ", u"،؟«»؛&أ"},
    };
    for (const Case& c : cases) {
        platform.messages.clear();
        drawing().modelSpace.clear();
        controls.SetText(Control::Memo, c.memo);
        user->QueuePoint(0, 0);
        Click(WriteMemoAsNaskh);
        // Each memo has two lines, so two texts are written whether or not a warning is shown.
        EXPECT_EQ(drawing().modelSpace.size(), 2u);  // written all the same
        EXPECT_EQ(platform.messages,
                  c.lacking.empty() ? std::vector<std::u16string>{}
                                    : std::vector<std::u16string>{NaskhLacksMessage + c.lacking})
            << Narrow(c.memo);
    }
}

TEST_F(Writers, SpelledNumberToTheClipboard) {
    controls.SetText(Control::NumberToSpell, u"21");
    Click(CopyNumberInWords);
    EXPECT_EQ(platform.clipboard, u"بيست و يک");
    // Copying also raises an event that switches the keyboard layout.
    EXPECT_NE(
        std::find(platform.events.begin(), platform.events.end(), u"keyboard layout: 00000429"),
        platform.events.end());
    // Unlike the memo speller, this command keeps separators, so 1,000 is refused.
    controls.SetText(Control::NumberToSpell, u"1,000");  // not cleaned here
    Click(CopyNumberInWords);
    EXPECT_EQ(platform.messages.back(), u"1,000 يک عدد نميباشد");
    // Typed on a Persian keyboard, as the speller takes it.
    const std::pair<const char16_t*, std::int64_t> persian[] = {
        {u"۱۲۳", 123}, {u"١٢٣", 123}, {u"۱٬۲۵۰٬۰۰۰", 1250000}, {u"-۷", -7}};
    // Messages are cleared before each run so any message, for any input, fails the check.
    for (const auto& [typed, value] : persian) {
        platform.messages.clear();
        controls.SetText(Control::NumberToSpell, typed);
        Click(CopyNumberInWords);
        EXPECT_EQ(platform.clipboard, WidenBytes(CodePage::Windows1256, NumberToWords(value)));
        EXPECT_TRUE(platform.messages.empty()) << Narrow(typed);
    }
}

// Every field that holds a number takes Persian and Arabic-Indic digits and the Arabic decimal
// separator, whatever the user's own separator; the error names the text as typed.
TEST(NumberFields, TakePersianDigitsAndSeparators) {
    struct Case {
        const char16_t* typed;
        char16_t separator;
        std::optional<long double> value;
    };
    // With a period as separator 2,5 fails, while the Arabic decimal separator works under either
    // separator; spaces are trimmed, an exponent takes Persian digits, and the Persian thousands
    // separator or a second decimal separator makes the text invalid.
    const Case cases[] = {
        {u"۲٫۵", u'.', 2.5L},   {u"۲٫۵", u',', 2.5L},         {u"٢.٥", u'.', 2.5L},
        {u"۲,۵", u',', 2.5L},   {u"۲,۵", u'.', std::nullopt}, {u" -۱۲ ", u'.', -12.0L},
        {u"۱e۲", u'.', 100.0L}, {u"۲٬۵", u'.', std::nullopt}, {u"۲٫۵٫۱", u'.', std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.typed));
        EXPECT_EQ(ParsePlatformFloat(c.typed, c.separator), c.value);
    }
    EXPECT_EQ(StrToInt(u"۲۵۶"), 256);
    EXPECT_EQ(StrToInt64(u"-٣"), -3);
    // StrToFloat throws ConvertError, and its message names the text in UTF-8 as typed.
    try {
        StrToFloat(u"۲a", u'.');
        ADD_FAILURE() << "no error";
    } catch (const ConvertError& error) {
        EXPECT_STREQ(error.what(), "'۲a' is not a valid floating point value");
    }
}

// The Kateb writer copies its Lisp file and the Naskh font into the first support folder, loads it
// by its lowercase name, runs its command and makes the farsi style current with generation flag
// 2.
TEST_F(Writers, LispWritersInstallLoadAndStartTheirCommand) {
    const testing::ScratchFolder root;
    const fs::path install = root / "install";
    const fs::path target = root / "support";
    fs::create_directories(install / "CADSupport" / "Lisps");
    fs::create_directories(install / "CADSupport" / "fonts");
    fs::create_directories(target);
    std::ofstream(install / "CADSupport" / "Lisps" / "Kateb.lsp") << "(defun c:kateb () (princ))\n";
    std::ofstream(install / "CADSupport" / "fonts" / "naskhd.shx") << "shape font";
    platform.settings[{u"Navisaz", u"RUNPATH"}] = Widen(install.string() + "/");
    // Two support folders: only the first, target, receives the copies.
    host->supportFolders = {Widen(target.string()), u"/elsewhere"};

    Click(StartKatebLispWriter);
    EXPECT_TRUE(platform.errors.empty())
        << (platform.errors.empty() ? std::string() : Narrow(platform.errors[0]));
    EXPECT_TRUE(fs::exists(target / "Kateb.lsp"));
    EXPECT_TRUE(fs::exists(target / "naskhd.shx"));
    // The last two commands sent: the load, then the command itself.
    const std::vector<std::u16string> sent(host->commandLog.end() - 2, host->commandLog.end());
    EXPECT_EQ(sent, (std::vector<std::u16string>{u"(Load \"kateb.lsp\")\r", u"kateb\r"}));
    EXPECT_EQ(host->Commands().LispCommandsRun(), std::vector<std::u16string>{u"kateb"});
    EXPECT_EQ(drawing().Variable(u"TEXTSTYLE").ToString(), u"farsi");
    EXPECT_EQ(drawing().FindTextStyle(u"farsi")->generationFlag, 2);

    // A second run keeps the copies already there.
    std::ofstream(target / "Kateb.lsp") << "(defun c:kateb () (princ \"mine\"))\n";
    Click(StartKatebLispWriter);
    std::ifstream kept(target / "Kateb.lsp");
    std::string first;
    std::getline(kept, first);
    EXPECT_EQ(first, "(defun c:kateb () (princ \"mine\"))");

    // A host without a support path: nothing lands in the working folder.
    const fs::path working = root / "working";
    fs::create_directories(working);
    // The current folder is changed only around the click and restored before the check.
    const fs::path before = fs::current_path();
    fs::current_path(working);
    host->supportFolders.clear();
    Click(StartKatebLispWriter);
    fs::current_path(before);
    // With no support folder, nothing is copied into the current folder.
    EXPECT_TRUE(fs::is_empty(working));
}

}  // namespace
}  // namespace navisaz
