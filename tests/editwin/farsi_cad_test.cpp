/*
 * Tests the FarsiCad editing window against a simulated host, where the user's picks, points and
 * Escape are queued before each click. Every test starts from SetUp with a running host, three
 * extra text styles, a connected window shown once, and the event log cleared. Writing, editing,
 * changing and copying all need the user to work in the drawing. The tests check through
 * Placements that the window is parked at Hidden for that work and comes back at Shown afterwards,
 * even after a cancel or a message. Click sends failures to platform.errors, so an empty list
 * there means the action ended without an error.
 */
#include "editwin/farsi_cad.h"

#include <gtest/gtest.h>

#include "commands/command_context.h"
#include "contract/names.h"
#include "engine/ipt_encoder.h"
#include "engine/naskh_encoder.h"
#include "host_fixture.h"
#include "text_helpers.h"

namespace navisaz {
namespace {

// Turns a Persian literal into the form a Naskh text holds in the drawing: its code page 1256
// bytes are encoded to Naskh glyph codes, and those are widened back to UTF-16 through the same
// page.
std::u16string Naskh(const char* persian) {
    return WidenBytes(CodePage::Windows1256, WindowsToNaskh(testing::Cp1256(persian)));
}

class EditWindow : public testing::HostFixture {
  protected:
    // The events are cleared only after ShowAgain, so Placements in each test sees only the moves
    // caused by that test's own clicks.
    void SetUp() override {
        StartHost();
        // The tests expect "farsi" to be the style that Naskh writing lands in. Shiraz text is
        // also rewritten into it.
        drawing().textStyles.push_back(
            {.name = u"farsi", .fontFile = u"naskhd.shx", .generationFlag = 2});
        drawing().textStyles.push_back({.name = u"shiraz", .fontFile = u"shiraz2.shx"});
        drawing().textStyles.push_back({.name = u"farsiIPT", .fontFile = u"IBadr.ttf"});
        window = std::make_unique<FarsiCad>(platform, hosts, memo);
        // If no host is connected, the ASSERT stops the test here, before any test body runs
        // against a dead window.
        ASSERT_TRUE(window->Connected());
        window->ShowAgain();
        platform.events.clear();
    }
    // Runs an action as the window's button does: a failure reaches the default error display.
    void Click(void (FarsiCad::*action)()) {
        RunGuarded(platform, [&] { ((*window).*action)(); });
    }
    // Adds a text entity at the origin with height 2 in the given style. The returned reference
    // lets a test queue its handle as a selection and read its fields after an action.
    sim::EntityRef Text(const std::u16string& text, const char16_t* style = u"Standard") {
        sim::EntityRef e = AddEntity(sim::EntityKind::Text, {{0, 0, 0}});
        e->text = text;
        e->height = 2;
        e->style = style;
        return e;
    }
    // Keeps only the "parent of" events, which record each re-parenting of the window. A test
    // compares them with the sequence Hidden, Shown.
    std::vector<std::u16string> Placements() {
        std::vector<std::u16string> moves;
        for (const auto& event : platform.events) {
            if (event.starts_with(u"parent of"))
                moves.push_back(event);
        }
        return moves;
    }
    MemoryControls memo;
    std::unique_ptr<FarsiCad> window;
};

// Hidden is the move to parent 0 at 0,0 that takes the window out of the way. Shown is the move
// that puts it back.
const std::u16string Hidden = u"parent of TFarsiCad: 0 at 0,0";
const std::u16string Shown = u"parent of TFarsiCad: 4242 at 833,104";

TEST_F(EditWindow, WriteStepsOutOfTheWayAndComesBack) {
    // The memo holds two lines with an empty line between them. The empty line gives no entity, so
    // only two texts are expected. Yet the second text sits at y 17, below the picked y 20, so the
    // empty line still takes its place in the spacing.
    memo.SetText(Control::Memo, u"سلام\r\n\r\nدنيا");
    user->QueuePoint(10, 20);
    Click(&FarsiCad::WriteMemo);
    EXPECT_EQ(Placements(), (std::vector<std::u16string>{Hidden, Shown}));
    ASSERT_EQ(drawing().modelSpace.size(), 2u);
    EXPECT_EQ(drawing().modelSpace[0]->text, Naskh("سلام"));
    EXPECT_EQ(drawing().modelSpace[1]->insertion, (Point3{10, 17, 0}));
    EXPECT_EQ(drawing().modelSpace[1]->height, 1.0);
    EXPECT_EQ(drawing().modelSpace[1]->style, u"farsi");

    // A cancelled point: nothing written, no error, and the window comes back.
    platform.events.clear();
    // Escape in place of a point.
    user->QueueEscape();
    Click(&FarsiCad::WriteMemo);
    EXPECT_EQ(Placements(), (std::vector<std::u16string>{Hidden, Shown}));
    EXPECT_TRUE(platform.errors.empty());
    EXPECT_TRUE(window->Visible());
}

// Each action is checked through the captions and the text. StartEdit switches the two buttons to
// Confirm and Cancel, and both Confirm and Cancel switch them back. The Change caption stays the
// initial one until an edit has been made.
TEST_F(EditWindow, EditConfirmAndCancel) {
    const sim::EntityRef text = Text(Naskh("سلام"), u"farsi");
    EXPECT_EQ(window->EditButtonCaption(), EditCaption);
    EXPECT_EQ(window->ChangeButtonCaption(), ChangeCaptionInitial);
    user->QueueSelection({text->handle});
    Click(&FarsiCad::StartEdit);
    EXPECT_EQ(memo.Text(Control::Memo), u"سلام");
    EXPECT_EQ(window->EditButtonCaption(), ConfirmCaption);
    EXPECT_EQ(window->ChangeButtonCaption(), CancelCaption);
    memo.SetText(Control::Memo, u"دنيا");
    // Only StartEdit hides the window, so the single Hidden, Shown pair comes from the pick.
    Click(&FarsiCad::ConfirmEdit);  // no hiding for this one
    EXPECT_EQ(text->text, Naskh("دنيا"));
    EXPECT_EQ(window->EditButtonCaption(), EditCaption);
    EXPECT_EQ(window->ChangeButtonCaption(), ChangeCaption);
    EXPECT_EQ(Placements(), (std::vector<std::u16string>{Hidden, Shown}));

    // A second round that is cancelled leaves the text as the first edit wrote it and ends the
    // editing state.
    user->QueueSelection({text->handle});
    Click(&FarsiCad::StartEdit);
    memo.SetText(Control::Memo, u"عوض");
    Click(&FarsiCad::CancelEdit);
    EXPECT_EQ(text->text, Naskh("دنيا"));
    EXPECT_FALSE(window->Editing());
    EXPECT_EQ(window->ChangeButtonCaption(), ChangeCaption);

    // Nothing picked: the user is told so in Persian, and the window comes back.
    platform.events.clear();
    // An empty selection must produce a message rather than an error.
    user->QueueSelection({});
    Click(&FarsiCad::StartEdit);
    // gtest evaluates the streamed message only when the expectation fails, and it fails only when
    // errors is not empty. That is why front() is safe to call here.
    EXPECT_TRUE(platform.errors.empty()) << Narrow(platform.errors.front());
    EXPECT_EQ(platform.messages.back(), u"متني انتخاب نشد");
    EXPECT_EQ(Placements(), (std::vector<std::u16string>{Hidden, Shown}));
    EXPECT_EQ(window->EditButtonCaption(), EditCaption);
}

// The picked text comes into the memo as the Persian it stands for, read by its own font: glyph
// codes decoded with their font's decoder, a text in an ordinary font as it is; and it goes back
// in the same font where the program can write it.
TEST_F(EditWindow, EditReadsAndWritesEachTextInItsOwnFont) {
    // Each case holds the stored contents, the style that decides how they are read, and what the
    // memo must show.
    struct Case {
        std::u16string contents;
        const char16_t* style;
        std::u16string shown;
    };
    const Case cases[] = {
        {Naskh("سلام"), u"farsi", u"سلام"},
        {u"خيابان آزادي", u"Standard", u"خيابان آزادي"},
        {u"P12", u"Standard", u"P12"},
        {WidenBytes(CodePage::Windows1256, "QR \xCB\x61\x69"), u"shiraz", u"باغ 12"},
        {WidenBytes(CodePage::Windows1256, WindowsToIpt(testing::Cp1256("سلام"))), u"farsiIPT",
         u"سلام"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.shown));
        const sim::EntityRef text = Text(c.contents, c.style);
        user->QueueSelection({text->handle});
        Click(&FarsiCad::StartEdit);
        EXPECT_EQ(memo.Text(Control::Memo), c.shown);
        Click(&FarsiCad::ConfirmEdit);
        // Shiraz2 has no encoder, so confirming rewrites the text in Naskh and moves it to the
        // "farsi" style. Every other case must come back byte for byte in its own style.
        if (std::u16string(c.style) == u"shiraz") {
            // No Shiraz2 encoder: written back in Naskh, in the Naskh style that shows it.
            EXPECT_EQ(text->text, Naskh("باغ 12"));
            EXPECT_EQ(text->style, u"farsi");
        } else {
            EXPECT_EQ(text->text, c.contents);  // written back unchanged, in its own font
            EXPECT_EQ(text->style, c.style);
        }
        EXPECT_TRUE(platform.errors.empty()) << Narrow(platform.errors.front());
    }
}

TEST_F(EditWindow, ChangeGivesEachPickedTextItsLine) {
    const sim::EntityRef first = Text(u"a");
    const sim::EntityRef second = Text(u"b");
    // The memo has a single line, so the first picked text gets it in Naskh and the second gets an
    // empty line.
    memo.SetText(Control::Memo, u"سلام");
    user->QueueSelection({first->handle, second->handle});
    Click(&FarsiCad::ChangePickedTexts);
    EXPECT_EQ(first->text, Naskh("سلام"));
    EXPECT_EQ(second->text, u"");
}

// Each source text is picked, two points place two copies, and Escape ends the loop. The number
// inside the text goes up by one per copy: P12 gives P13 then P14, and A007 gives A008 then A009
// with its zeros kept. Escape must end the command quietly, with no error and the window shown.
TEST_F(EditWindow, CopyWithIncrementEndsQuietly) {
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> copies;
    };
    const Case cases[] = {
        {u"P12", {u"P13", u"P14"}}, {u"A007", {u"A008", u"A009"}},  // the zero-padded width stays
    };
    for (const Case& c : cases) {
        // The drawing is cleared so that the source is always entity 0 and the copies start at
        // index 1.
        drawing().modelSpace.clear();
        const sim::EntityRef source = Text(c.text);
        user->QueueSelection({source->handle});
        user->QueuePoint(1, 1);
        user->QueuePoint(2, 2);
        user->QueueEscape();
        Click(&FarsiCad::CopyWithIncrement);
        std::vector<std::u16string> copies;
        for (std::size_t i = 1; i < drawing().modelSpace.size(); ++i) {
            copies.push_back(drawing().modelSpace[i]->text);
        }
        EXPECT_EQ(copies, c.copies);
        EXPECT_TRUE(platform.errors.empty());
        EXPECT_TRUE(window->Visible());
    }
    // A text with no number gives the single message "no num" and no copies, and the window still
    // comes back.
    const sim::EntityRef words = Text(u"abc");
    user->QueueSelection({words->handle});
    Click(&FarsiCad::CopyWithIncrement);
    EXPECT_EQ(platform.messages, std::vector<std::u16string>{u"no num"});
    EXPECT_TRUE(window->Visible());  // back after the message
}

// Back hides the window without showing it again and drops the host connection.
TEST_F(EditWindow, BackReleasesTheAdapter) {
    Click(&FarsiCad::Back);
    EXPECT_EQ(Placements(), std::vector<std::u16string>{Hidden});
    EXPECT_FALSE(window->Connected());
}

// With no running host the window never connects. It tells the user with HostNotFoundMessage, and
// no SetUp fixture is needed.
TEST(EditWindowWithoutHost, IsNotShown) {
    RunningHosts none;
    RecordingPlatform platform;
    MemoryControls memo;
    FarsiCad window(platform, none, memo);
    EXPECT_FALSE(window.Connected());
    EXPECT_EQ(platform.messages.front(), HostNotFoundMessage);
}

}  // namespace
}  // namespace navisaz
