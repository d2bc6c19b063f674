#include "commands/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "commands/command_fixture.h"
#include "contract/names.h"
#include "engine/naskh_encoder.h"
#include "sim/sim_objects.h"
#include "support/records.h"
#include "text_helpers.h"

namespace navisaz {
namespace {

std::u16string NaskhGlyphs(const char* persian) {
    return WidenBytes(CodePage::Windows1256, WindowsToNaskh(testing::Cp1256(persian)));
}

TEST(SplitParagraphs, FollowsTheBracesAndBreaks) {
    struct Case {
        std::u16string contents;
        std::vector<std::u16string> paragraphs;
    };
    const Case cases[] = {
        {u"{\\fArial;one\\Ptwo}", {u"\\fArial;one", u"two"}},
        {u"plain", {u"plain"}},
        {u"lost{a\\Pb\\Pc}", {u"a", u"b", u"c"}},
        {u"{a}{b}", {u"a", u"b"}},  // "}" also drops the next group's "{"
        {u"{", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitParagraphs(c.contents), c.paragraphs) << Narrow(c.contents);
    }
    EXPECT_EQ(SplitParagraphs(std::string("{x\\Py}")), (std::vector<std::string>{"x", "y"}));
}

TEST(StripMTextCodes, LeavesThePlainTextOfAParagraph) {
    struct Case {
        std::u16string in, out;
    };
    const Case cases[] = {
        // The font codes and colour 2: the rest put before the text in front of the code.
        {u"A\\fArial;B", u"BA"},
        {u"\\fArial|b1|i0;word", u"word"},
        {u"x\\C2;y", u"yx"},
        {u"\\fA;x\\fB;y", u"yx"},
        {u"keep\\fArial", u"keep"},  // no ";": the rest of the paragraph goes, and it ends
        {u"a\\C2", u"a"},
        {u"", u""},
        // Every other code and the groups go in place; read as glyph codes they were letters.
        {u"\\C1;z", u"z"},
        {u"\\FArial;k", u"k"},
        {u"\\A1;\\H2.5x;t", u"t"},
        {u"a {\\C1;3041} b", u"a 3041 b"},
        {u"\\Lunder\\l \\Oover\\o", u"under over"},
        // Characters written as codes stand for themselves.
        {u"a\\{b\\}c\\\\d", u"a{b}c\\d"},
        {u"x\\~y", u"x y"},
        {u"\\S1^2; in", u"1/2 in"},
        {u"\\U+0645", u"\\U+0645"},
        {u"trailing\\", u"trailing\\"},
        {u"\\Tno end", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripMTextCodes(c.in), c.out) << Narrow(c.in);
    }
}

TEST(RepairUnicodeEscapes, EscapesBecomePercentCodes) {
    EXPECT_EQ(RepairUnicodeEscapes(u"\\U+0633\\U+0644x\\U+4E00"), u"%%211%%225x%%19968");
    EXPECT_EQ(RepairUnicodeEscapes(u"no escapes"), u"no escapes");
    EXPECT_EQ(RepairUnicodeEscapes(u"ab\\U+06"), u"ab%%6");
    try {
        RepairUnicodeEscapes(u"\\U+ZZZZ");
        ADD_FAILURE();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "'0xZZZZ' is not a valid integer value");
    }
}

class Conversions : public testing::CommandFixture {
  protected:
    // The drawing's glyph font styles: Naskh drawn backwards, and Shiraz2.
    void SetUp() override {
        testing::CommandFixture::SetUp();
        drawing().textStyles.push_back(
            {.name = u"farsi", .fontFile = u"naskhd.shx", .generationFlag = 2});
        drawing().textStyles.push_back({.name = u"shiraz", .fontFile = u"shiraz2.shx"});
    }
    sim::EntityRef Text(const std::u16string& text, Point3 at = {}, double height = 1,
                        const char16_t* style = u"Standard") {
        sim::EntityRef e = AddEntity(sim::EntityKind::Text, {at});
        e->text = text;
        e->height = height;
        e->style = style;
        return e;
    }
    sim::EntityRef MText(const std::u16string& text, Point3 at, double height,
                         const char16_t* style = u"Standard") {
        sim::EntityRef e = AddEntity(sim::EntityKind::MText, {at});
        e->text = text;
        e->height = height;
        e->style = style;
        return e;
    }
    std::vector<std::u16string> Handles() {
        std::vector<std::u16string> handles;
        for (const auto& e : drawing().modelSpace)
            handles.push_back(e->handle);
        return handles;
    }
};

TEST_F(Conversions, NaskhTextsBecomeWindowsFontTexts) {
    const sim::EntityRef single = Text(NaskhGlyphs("سلام"), {}, 1, u"farsi");
    single->backward = true;
    const sim::EntityRef multi =
        MText(u"{\\fArial;" + NaskhGlyphs("خط اول") + u"\\P" + NaskhGlyphs("خط دوم") + u"}",
              {10, 20, 3}, 2.5, u"farsi");
    multi->rotation = std::numbers::pi / 2;  // still stacked down along Y
    AddEntity(sim::EntityKind::Line, {{0, 0, 0}, {1, 1, 0}});
    controls.SetText(Control::WindowsFont, u"Tahoma");
    user->QueueSelection(Handles());
    Click(ConvertNaskhTextsToWindows);
    ASSERT_TRUE(platform.errors.empty()) << Narrow(platform.errors.front());
    EXPECT_EQ(single->text, u"سلام");
    EXPECT_EQ(single->style, u"farsiWin");
    EXPECT_FALSE(single->backward);
    EXPECT_TRUE(multi->erased);
    std::vector<std::u16string> made;
    for (const auto& e : drawing().modelSpace) {
        if (e->kind == sim::EntityKind::Text && e != single) {
            made.push_back(e->text);
            EXPECT_EQ(e->style, u"farsiWin");
            EXPECT_EQ(e->height, 2.5);
            EXPECT_NEAR(e->rotation, std::numbers::pi / 2, 1e-15);
        }
    }
    EXPECT_EQ(made, (std::vector<std::u16string>{u"خط اول", u"خط دوم"}));
    // The multi-line text is gone: single, line, then the two new texts.
    ASSERT_EQ(drawing().modelSpace.size(), 4u);
    EXPECT_EQ(drawing().modelSpace[2]->insertion, (Point3{10, 20, 0}));
    EXPECT_EQ(drawing().modelSpace[3]->insertion, (Point3{10, 15, 0}));
    const sim::TextStyleData* style = drawing().FindTextStyle(u"farsiWin");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->typeface, u"Tahoma");
    EXPECT_EQ(style->generationFlag, 0);
}

// Splitting a multi-line text erases it; the selection set keeps its numbering, as the real
// host's does, so the text picked after it is converted too.
TEST_F(Conversions, EveryPickedMultiLineTextIsSplit) {
    const sim::EntityRef first =
        MText(NaskhGlyphs("خط اول") + u"\\P" + NaskhGlyphs("خط دوم"), {0, 0, 0}, 1, u"farsi");
    const sim::EntityRef second = MText(NaskhGlyphs("سلام"), {0, 10, 0}, 1, u"farsi");
    // A font code naming a Naskh file marks a multi-line text in another style as Naskh too.
    const sim::EntityRef third = MText(u"{\\fnaskhd|c0;" + NaskhGlyphs("دو") + u"}", {0, 20, 0}, 1);
    controls.SetText(Control::WindowsFont, u"Tahoma");
    user->QueueSelection(Handles());
    Click(ConvertNaskhTextsToWindows);
    ASSERT_TRUE(platform.errors.empty()) << Narrow(platform.errors.front());
    EXPECT_TRUE(first->erased);
    EXPECT_TRUE(second->erased);
    EXPECT_TRUE(third->erased);
    std::vector<std::u16string> made;
    for (const auto& e : drawing().modelSpace)
        made.push_back(e->text);
    EXPECT_EQ(made, (std::vector<std::u16string>{u"خط اول", u"خط دوم", u"سلام", u"دو"}));
    // The erased entities are still in the set.
    ASSERT_FALSE(drawing().selectionSets.empty());
    EXPECT_EQ(drawing().selectionSets.back().entities.size(), 3u);
}

TEST_F(Conversions, Shiraz2TextsAndTheStyleWhenNothingIsPicked) {
    const sim::EntityRef shiraz =
        Text(WidenBytes(CodePage::Windows1256, "QR \xCB\x61\x69"), {}, 1, u"shiraz");
    user->QueueSelection({shiraz->handle});
    Click(ConvertShiraz2TextsToWindows);
    EXPECT_EQ(shiraz->text, u"باغ 12");
    user->QueueSelection({});
    controls.SetText(Control::WindowsFont, u"Nazanin");
    Click(ConvertNaskhTextsToWindows);
    EXPECT_EQ(drawing().FindTextStyle(u"farsiWin")->typeface, u"Nazanin");
    // A failure is shown now, not swallowed: an empty font name is refused by the host.
    controls.SetText(Control::WindowsFont, u"");
    user->QueueSelection({});
    Click(ConvertNaskhTextsToWindows);
    EXPECT_EQ(platform.errors.size(), 1u);
}

TEST_F(Conversions, FontChooserSetsTheFieldUnlessCancelled) {
    controls.chosenFont = u"B Nazanin";
    Click(ChooseWindowsFont);
    EXPECT_EQ(controls.Text(Control::WindowsFont), u"B Nazanin");
    controls.chosenFont.reset();
    Click(ChooseWindowsFont);
    EXPECT_EQ(controls.Text(Control::WindowsFont), u"B Nazanin");
}

TEST_F(Conversions, WindowsFontTextsBecomeNaskh) {
    const sim::EntityRef upright = Text(u"سلام", {0, 0, 5}, 2.5);
    const sim::EntityRef turned = Text(u"سلام", {0, 0, 0}, 2.5);
    turned->rotation = std::numbers::pi / 2;
    const sim::EntityRef multi = MText(u"{یک\\Pدو\\Pسه}", {0, 10, 0}, 1);
    user->QueueSelection(Handles());
    Click([](const CommandContext& c) { ConvertWindowsTextsToNaskh(c, TextKind::SingleLine); });
    ASSERT_TRUE(platform.errors.empty()) << Narrow(platform.errors.front());
    // The shift is 94% of the box's diagonal, a single-precision number, along the text.
    const double diagonal = std::hypot(4 * 2.5 * sim::CharacterWidthInHeights, 2.5);
    const double shift = static_cast<float>(0.94L * diagonal);
    EXPECT_EQ(upright->insertion, (Point3{shift, 0, 0}));
    EXPECT_NEAR(turned->insertion.x, 0, 1e-12);
    EXPECT_NEAR(turned->insertion.y, shift, 1e-12);
    EXPECT_EQ(upright->text, NaskhGlyphs("سلام"));
    EXPECT_EQ(upright->style, u"farsi");
    EXPECT_FALSE(multi->erased);  // single-line mode leaves multi-line texts alone
    EXPECT_EQ(drawing().FindTextStyle(u"farsi")->fontFile, u"naskhd.shx");

    user->QueueSelection(Handles());
    Click([](const CommandContext& c) { ConvertWindowsTextsToNaskh(c, TextKind::MultiLine); });
    EXPECT_TRUE(multi->erased);
    std::vector<std::pair<std::u16string, double>> made;
    for (const auto& e : drawing().modelSpace) {
        if (e != upright && e != turned) {
            made.emplace_back(e->text, e->insertion.y);
            EXPECT_TRUE(e->backward);
            EXPECT_EQ(e->style, u"farsi");
        }
    }
    EXPECT_EQ(made, (std::vector<std::pair<std::u16string, double>>{
                        {NaskhGlyphs("يک"), 10}, {NaskhGlyphs("دو"), 8}, {NaskhGlyphs("سه"), 6}}));
    EXPECT_EQ(upright->insertion, (Point3{shift, 0, 0}));  // multi-line mode left it alone
}

TEST_F(Conversions, RepairTouchesSingleLineTextsOnly) {
    const sim::EntityRef text = Text(u"\\U+0633x");
    const sim::EntityRef multi = MText(u"\\U+0633", {}, 1);
    user->QueueSelection(Handles());
    Click(RepairEscapedTexts);
    EXPECT_EQ(text->text, u"%%211x");
    EXPECT_EQ(multi->text, u"\\U+0633");
}

// Each conversion says on the host's command line how many texts it changed: those of its kind
// and font in the selection, not what else was picked; and how many texts of its kind it left
// alone for their font or contents (a Latin label here).
TEST_F(Conversions, EachConversionReportsHowManyTextsItChanged) {
    const auto convertSingle = [](const CommandContext& c) {
        ConvertWindowsTextsToNaskh(c, TextKind::SingleLine);
    };
    const auto convertMulti = [](const CommandContext& c) {
        ConvertWindowsTextsToNaskh(c, TextKind::MultiLine);
    };
    const struct {
        void (*command)(const CommandContext&);
        const char16_t* style;
        std::u16string contents;
        const char16_t* report;
        const char16_t* leftAlone;
    } cases[] = {
        // three and two split
        {ConvertNaskhTextsToWindows, u"farsi", u"ab", u"5 متن به فونت ويندوز تبديل شد",
         u"1 متن ديگر دست نخورد"},
        {ConvertShiraz2TextsToWindows, u"shiraz", u"ab", u"5 متن به فونت ويندوز تبديل شد",
         u"1 متن ديگر دست نخورد"},
        {+convertSingle, u"Standard", u"سلام", u"3 متن به نسخ تبديل شد", u"1 متن ديگر دست نخورد"},
        {+convertMulti, u"Standard", u"سلام", u"2 متن چندخطي به نسخ تبديل شد",
         u"0 متن ديگر دست نخورد"},
        {RepairEscapedTexts, u"Standard", u"\\U+0633", u"3 متن تصحيح شد", nullptr},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i)
            Text(c.contents, {}, 1, c.style);
        Text(u"P9");  // a point's name in the standard font
        MText(c.contents + u"\\P" + c.contents, {0, 0, 0}, 1, c.style);
        MText(c.contents, {0, 5, 0}, 1, c.style);
        MText(u"", {0, 9, 0}, 1, c.style);  // nothing to convert
        AddEntity(sim::EntityKind::Point);
        user->QueueSelection(Handles());
        const std::size_t before = host->history.size();
        Click(c.command);
        ASSERT_TRUE(platform.errors.empty()) << Narrow(platform.errors.front());
        ASSERT_GT(host->history.size(), before);
        const std::vector<std::u16string> said(host->history.begin() + before, host->history.end());
        EXPECT_NE(std::find(said.begin(), said.end(), c.report), said.end()) << Narrow(c.report);
        if (c.leftAlone)
            EXPECT_EQ(said.back(), c.leftAlone);
        else
            EXPECT_EQ(said.back(), c.report);
        drawing().modelSpace.clear();
    }
}

TEST_F(Conversions, ReplaceGivesEachPickedTextItsMemoLine) {
    const sim::EntityRef line = AddEntity(sim::EntityKind::Line, {{0, 0, 0}, {1, 1, 0}});
    const sim::EntityRef first = Text(u"old");
    const sim::EntityRef second = Text(u"old");
    const sim::EntityRef third = Text(u"old");
    controls.SetText(Control::Memo, u"صفر\r\nيک\r\nدو");
    user->QueueSelection({line->handle, first->handle, second->handle, third->handle});
    Click(ReplacePickedTexts);
    EXPECT_EQ(first->text, NaskhGlyphs("يک"));
    EXPECT_EQ(second->text, NaskhGlyphs("دو"));
    EXPECT_EQ(third->text, u"");  // no memo line left for it
}

}  // namespace
}  // namespace navisaz
