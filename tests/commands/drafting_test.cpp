/*
 * Tests the drafting commands through CommandFixture: each test queues the user's answers on the
 * substitute host (points, selections, typed answers, Esc or Enter), clicks a handler, then checks
 * the in-memory controls, the drawing, and what the platform recorded (messages, errors,
 * clipboard, texts shown at the pointer). Answers are queued before the Click that consumes them.
 * The numbered-text splitting and joining are tested directly, without the fixture.
 */
#include "commands/drafting.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "commands/command_fixture.h"
#include "contract/names.h"

namespace navisaz {
namespace {

class Drafting : public testing::CommandFixture {
  protected:
    // Places a single-line text at the origin; the copy test uses height 3 to show that the copies
    // inherit it.
    sim::EntityRef Text(const std::u16string& text, double height = 2) {
        sim::EntityRef e = AddEntity(sim::EntityKind::Text, {{0, 0, 0}});
        e->text = text;
        e->height = height;
        return e;
    }
    // Skips index 0, where the tests put the source text, and returns the text of every later
    // entity.
    std::vector<std::u16string> Copies() {
        std::vector<std::u16string> texts;
        for (std::size_t i = 1; i < drawing().modelSpace.size(); ++i) {
            texts.push_back(drawing().modelSpace[i]->text);
        }
        return texts;
    }
};

// (0,0,7) and (3,4,-2) give 5.000, which is √(3²+4²); the 3D distance would be √106, about 10.3,
// so Z is ignored and three decimals are written.
TEST_F(Drafting, TextHeightByTwoPoints) {
    user->QueuePoint(0, 0, 7);
    user->QueuePoint(3, 4, -2);
    Click(SetTextHeightByTwoPoints);
    EXPECT_EQ(controls.Text(Control::TextHeight), u"5.000");
    // Cancelled after the first point: the field is not touched.
    user->QueuePoint(0, 0);
    user->QueueEscape();
    Click(SetTextHeightByTwoPoints);
    EXPECT_EQ(controls.Text(Control::TextHeight), u"5.000");
    EXPECT_EQ(platform.errors.size(), 1u);
}

// Each case counts on from the source's number; A007 keeps its three-digit width, A099 grows to
// A100, and P-3 reads the minus as the number's sign.
TEST(NumberedText, SplitsAndCountsKeepingTheWidth) {
    struct Case {
        const char16_t* text;
        std::int64_t increment;
        std::vector<std::u16string> copies;
    };
    const Case cases[] = {
        {u"P12", 1, {u"P13", u"P14"}},
        {u"P12", -2, {u"P10", u"P8"}},
        {u"12", 1, {u"13", u"14"}},
        {u"A007", 1, {u"A008", u"A009", u"A010"}},  // the width of the zero-padded number stays
        {u"A099", 1, {u"A100", u"A101"}},
        {u"No 5", 1, {u"No 6", u"No 7"}},
        {u"P-3", 1, {u"P-2", u"P-1", u"P0", u"P1"}},
        {u"Box12", 1, {u"Box13"}},             // decimal digits only: "x12" is no number here
        {u"9999999999", 1, {u"10000000000"}},  // beyond 32 bits, counted whole
    };
    for (const Case& c : cases) {
        const auto parts = SplitNumberedText(c.text);
        ASSERT_TRUE(parts) << Narrow(c.text);
        std::vector<std::u16string> copies;
        std::int64_t n = parts->number;
        for (std::size_t i = 0; i < c.copies.size(); ++i)
            copies.push_back(JoinNumberedText(*parts, n += c.increment));
        EXPECT_EQ(copies, c.copies) << Narrow(c.text);
    }
    // The number must end the text: a trailing space, no digits at all, or an empty text all give
    // no parts.
    for (const char16_t* none : {u"abc", u"P12 ", u""}) {
        EXPECT_FALSE(SplitNumberedText(none)) << Narrow(none);
    }
    // Twenty digits exceed the largest int64, about 9.22×10¹⁸, so an overflow_error is thrown.
    EXPECT_THROW(SplitNumberedText(u"N99999999999999999999"), std::overflow_error);
}

TEST_F(Drafting, CopyWithIncrement) {
    using K = sim::TypedAnswer::Kind;
    struct Case {
        const char* name;
        K kind;  // what the user answers for the increment
        std::int32_t integer;
        const char16_t* text;
        std::vector<std::u16string> copies;
    };
    // The typed Integer 5 gives A012 and A017; a word counts as 1; Esc counts as 0, so both copies
    // repeat A007.
    const Case cases[] = {
        {"typed increment", K::Integer, 5, u"", {u"A012", u"A017"}},
        {"a word means 1", K::Text, 0, u"word", {u"A008", u"A009"}},
        {"Esc means 0", K::Cancel, 0, u"", {u"A007", u"A007"}},
    };
    for (const Case& c : cases) {
        // The fixture lives across the loop, so the drawing and the recorded errors and pointer
        // texts are reset for each case.
        drawing().modelSpace.clear();
        platform.errors.clear();
        platform.textsAtPointer.clear();
        const sim::EntityRef source = Text(u"A007", 3);
        user->Queue(sim::TypedAnswer{c.kind, c.integer, c.text});
        user->QueueSelection({source->handle});
        user->QueuePoint(10, 0);
        user->QueuePoint(20, 0);
        // Enter ends the pick loop, and the pick it interrupts is recorded as the one error
        // checked below.
        user->QueueEnter();  // how the user finishes
        Click(CopyWithIncrement);
        EXPECT_EQ(Copies(), c.copies) << c.name;
        EXPECT_EQ(drawing().modelSpace.back()->height, 3.0) << c.name;
        EXPECT_EQ(drawing().modelSpace.back()->insertion, (Point3{20, 0, 0})) << c.name;
        EXPECT_EQ(platform.errors.size(), 1u) << c.name;  // the finishing pick's error
        // Each copy showed at the pointer while its point was picked, gone after each pick; the
        // finishing pick offered one more.
        std::vector<std::u16string> shown;
        // Entries alternate: even ones hold the one copy previewed during a pick, odd ones are
        // empty after it. The third preview belongs to the finishing pick and is dropped before
        // the comparison.
        for (std::size_t i = 0; i < platform.textsAtPointer.size(); ++i) {
            const auto& texts = platform.textsAtPointer[i];
            ASSERT_EQ(texts.size(), i % 2 == 0 ? 1u : 0u) << c.name;
            if (!texts.empty()) {
                shown.push_back(texts[0].text);
                EXPECT_EQ(texts[0].height, 3.0) << c.name;
            }
        }
        ASSERT_EQ(shown.size(), 3u) << c.name;
        shown.pop_back();
        EXPECT_EQ(shown, c.copies) << c.name;
    }
    // Each pick's rubber band starts at the one before, the first at the origin.
    EXPECT_EQ(user->pickBases[user->pickBases.size() - 3], (Point3{0, 0, 0}));
    EXPECT_EQ(user->pickBases[user->pickBases.size() - 2], (Point3{10, 0, 0}));
}

TEST_F(Drafting, CopyWithIncrementRefusesWhatItCannotCount) {
    const sim::EntityRef words = Text(u"abc");
    user->QueueInteger(1);
    user->QueueSelection({words->handle});
    Click(CopyWithIncrement);
    EXPECT_EQ(platform.messages, std::vector<std::u16string>{NoNumberMessage});
    const sim::EntityRef point = AddEntity(sim::EntityKind::Point);
    user->QueueInteger(1);
    user->QueueSelection({point->handle});
    Click(CopyWithIncrement);  // not a text: ends silently
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(platform.errors.empty());
    // Two entities remain, the word text and the point, so neither refusal made a copy.
    EXPECT_EQ(drawing().modelSpace.size(), 2u);
    // Nothing picked: the host's error, after the sentence the user reads first.
    user->QueueInteger(1);
    user->QueueSelection({});
    Click(CopyWithIncrement);
    EXPECT_EQ(platform.errors, std::vector<std::u16string>{
                                   u"No text was picked.\nInvalid argument index: out of range"});
}

TEST_F(Drafting, CoordinateLabelsForPickedPointsOnly) {
    const sim::EntityRef a = AddEntity(sim::EntityKind::Point, {{1234.5, 20, 0}});
    const sim::EntityRef b = AddEntity(sim::EntityKind::Point, {{1, 2, 0}});
    const sim::EntityRef line = AddEntity(sim::EntityKind::Line, {{0, 0, 0}, {1, 1, 0}});
    // "2x" still gives two decimals. Each value is padded to eight characters, e.g. "   20.00",
    // and the line is skipped.
    controls.SetText(Control::Decimals, u"2x");
    controls.SetText(Control::TextHeight, u"1");
    user->QueueSelection({a->handle, line->handle, b->handle});
    Click(LabelPickedPoints);
    std::vector<std::u16string> labels;
    for (const auto& e : drawing().modelSpace) {
        if (e->kind == sim::EntityKind::MText)
            labels.push_back(e->text);
    }
    EXPECT_EQ(labels, (std::vector<std::u16string>{u"X= 1234.50       Y=   20.00",
                                                   u"X=    1.00       Y=    2.00"}));
    EXPECT_TRUE(host->commandLog.empty());  // no style set-up: the adapter was built bare
}

TEST_F(Drafting, PolylineVerticesIntoTheMemoAndTheClipboard) {
    struct Case {
        char16_t separator;
        std::u16string memo;
    };
    const Case cases[] = {
        {u'.', u"0.0000,0.0000\r\n10.5000,2.0000\r\n"},
        {u',', u"0,0000,0,0000\r\n10,5000,2,0000\r\n"},
    };
    const sim::EntityRef polyline =
        AddEntity(sim::EntityKind::LwPolyline, {{0, 0, 0}, {10.5, 2, 0}});
    const sim::EntityRef text = Text(u"x");
    for (const Case& c : cases) {
        // With ',' as the decimal separator it also separates X from Y, giving "0,0000,0,0000".
        // Each vertex has four decimals and ends with CRLF, and the picked text is passed over.
        platform.decimalSeparator = c.separator;
        user->QueueSelection({text->handle, polyline->handle});
        Click(ListPolylineCoordinates);
        EXPECT_EQ(controls.Text(Control::Memo), c.memo);
        EXPECT_EQ(platform.clipboard, c.memo);
    }
    // Picking only the text gives the user's sentence joined to the host's out-of-range error.
    user->QueueSelection({text->handle});  // no polyline picked
    Click(ListPolylineCoordinates);
    EXPECT_EQ(platform.errors,
              std::vector<std::u16string>{
                  u"No polyline was picked.\nInvalid argument index: out of range"});
}

}  // namespace
}  // namespace navisaz
