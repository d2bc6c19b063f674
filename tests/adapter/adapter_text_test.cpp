/*
 * Checks how the adapter writes text records into the drawing: which records are skipped, which
 * space receives them, how top alignments shift the insertion point, what happens with a missing
 * style, how Naskh records are stored, and how a coordinate label with its leader is built for a
 * point. Record makes a text record at 100,200 with a given height, and the expected offsets below
 * are measured from that point. Each test runs once per host backend.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/naskh_encoder.h"
#include "host_fixture.h"
#include "text_helpers.h"

namespace navisaz {
namespace {

using testing::AdapterFixture;

class AdapterTexts : public AdapterFixture {
  protected:
    void SetUp() override {
        StartHost();
        adapter = Connected();
    }
    // The record's other fields keep mText's defaults, such as alignment, rotation and style.
    mText Record(std::u16string text, long double height = 2) {
        mText t;
        t.X = 100;
        t.Y = 200;
        t.TextString = std::move(text);
        t.Height = height;
        return t;
    }
    std::unique_ptr<tacad> adapter;
};

// A string of spaces, tabs and line breaks counts as blank. A zero height also yields no entity,
// and none of the three adds anything to model space.
TEST_P(AdapterTexts, NothingForBlankTextOrZeroHeight) {
    for (const mText& t : {Record(u""), Record(u"  \t\r\n "), Record(u"text", 0)}) {
        EXPECT_EQ(adapter->AddText(t), nullptr);
    }
    EXPECT_TRUE(drawing().modelSpace.empty());
}

TEST_P(AdapterTexts, TextGoesToTheActiveSpaceAtItsPoint) {
    struct Case {
        bool modelSpace;
    };
    // The insertion is written with z = 0, and the padded string is stored without trimming.
    for (const Case c : {Case{true}, Case{false}}) {
        drawing().modelSpaceActive = c.modelSpace;
        const EntityPtr text = adapter->AddText(Record(u" padded "));
        ASSERT_NE(text, nullptr);
        auto& space = c.modelSpace ? drawing().modelSpace : drawing().paperSpace;
        ASSERT_FALSE(space.empty());
        EXPECT_EQ(space.back()->text, u" padded ");  // written untrimmed
        EXPECT_EQ(space.back()->insertion, (Point3{100, 200, 0}));
        EXPECT_FALSE(space.back()->backward);
    }
}

// With height 2 the drop is 0.4. Alignments 6 and 7 move down in y, while alignment 8 at a quarter
// turn drops along +x, because "down" turns with the text. Alignments 0 and 9 stay where they are.
TEST_P(AdapterTexts, TopAlignmentsDropByAFifthOfTheHeight) {
    struct Case {
        std::uint8_t alignment;
        double rotation;
        double dx, dy;  // expected offset from the record's point
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {6, 0, 0, -0.4}, {7, 0, 0, -0.4}, {8, std::numbers::pi / 2, 0.4, 0},
        {9, 0, 0, 0},
    };
    for (const Case& c : cases) {
        mText t = Record(u"a");
        t.Alignment = c.alignment;
        t.Rotation = c.rotation;
        adapter->AddText(t);
        const sim::EntityData& e = *drawing().modelSpace.back();
        // EXPECT_NEAR is used because the rotated offset passes through sine and cosine of pi/2.
        EXPECT_NEAR(e.insertion.x, 100 + c.dx, 1e-12) << int(c.alignment);
        EXPECT_NEAR(e.insertion.y, 200 + c.dy, 1e-12) << int(c.alignment);
        EXPECT_EQ(e.alignment, c.alignment);
    }
}

// A style the drawing lacks leaves the current style, Romanc here, in place and shows no message.
TEST_P(AdapterTexts, StyleIsSetWhenItExistsAndSilentlyKeptOtherwise) {
    mText t = Record(u"a");
    t.StyleName = "farsi";
    adapter->AddText(t);
    EXPECT_EQ(drawing().modelSpace.back()->style, u"farsi");
    t.StyleName = "no such style";
    EXPECT_NO_THROW(adapter->AddText(t));
    EXPECT_EQ(drawing().modelSpace.back()->style, u"Romanc");  // the current style
    EXPECT_TRUE(platform.messages.empty());
}

// The expected text is the string converted to code page 1256, run through WindowsToNaskh and
// widened back. The entity is also flagged to be drawn backwards.
TEST_P(AdapterTexts, NaskhRecordsAreEncodedAndDrawnBackwards) {
    mText t = Record(u"سلام");
    t.EncodeNaskh = true;
    adapter->AddText(t);
    const sim::EntityData& e = *drawing().modelSpace.back();
    EXPECT_EQ(e.text, WidenBytes(CodePage::Windows1256, WindowsToNaskh(testing::Cp1256("سلام"))));
    EXPECT_TRUE(e.backward);
}

// With two decimals and height 1, each number takes eight characters and the label is 27
// characters long, so the width is (27 - 7) / 2 = 10. The leader runs from the point 10 left and
// 10 up, then 10 further left. The text sits at the leader's end, one height higher.
TEST_P(AdapterTexts, CoordinateLabelOfTheWorkedExample) {
    struct Case {
        char16_t separator;
        const char16_t* label;
    };
    const Case cases[] = {
        {u'.', u"X= 1234.50       Y=   20.00"},
        {u',', u"X= 1234,50       Y=   20,00"},
    };
    for (const Case& c : cases) {
        platform.decimalSeparator = c.separator;
        drawing().modelSpace.clear();
        drawing().modelSpaceActive = false;  // labels go to model space all the same
        const sim::EntityRef point = AddEntity(sim::EntityKind::Point, {{1234.5, 20, 0}});
        const EntityPtr pointObject =
            host->DocumentObject(host->ActiveDrawing())->ModelSpace()->Item(Variant(0));
        adapter->AddCoordinateLabel(pointObject, 2, 0, 0, 1, 1.0f);
        // The drawing then holds the point, the label and the leader, in that order.
        ASSERT_EQ(drawing().modelSpace.size(), 3u);
        const sim::EntityData& text = *drawing().modelSpace[1];
        const sim::EntityData& leader = *drawing().modelSpace[2];
        EXPECT_EQ(text.kind, sim::EntityKind::MText);
        EXPECT_EQ(text.text, c.label);
        EXPECT_EQ(text.width, 10.0);  // (27 - 7) / 2 heights
        EXPECT_EQ(text.height, 1.0);
        EXPECT_EQ(text.insertion, (Point3{1214.5, 31, 0}));  // moved up one height
        EXPECT_EQ(leader.kind, sim::EntityKind::Leader);
        EXPECT_EQ(leader.leaderType, LeaderType::LineWithArrow);
        EXPECT_EQ(leader.points,
                  (std::vector<Point3>{{1234.5, 20, 0}, {1224.5, 30, 0}, {1214.5, 30, 0}}));
        EXPECT_TRUE(drawing().paperSpace.empty());
        (void)point;
    }
}

// A coordinate longer than its field widens the label: X gets no leading pad, the label is 32
// characters, and with height 2 the width is (32 - 7) / 2 * 2 = 25.
TEST_P(AdapterTexts, AWideCoordinateWidensTheLabel) {
    AddEntity(sim::EntityKind::Point, {{123456789.125, 2, 0}});
    const EntityPtr point =
        host->DocumentObject(host->ActiveDrawing())->ModelSpace()->Item(Variant(0));
    adapter->AddCoordinateLabel(point, 3, 0, 0, 1, 2.0f);
    const sim::EntityData& text = *drawing().modelSpace[1];
    EXPECT_EQ(text.text, u"X=123456789.125       Y=   2.000");
    EXPECT_EQ(text.width, (32.0 - 7) / 2 * 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, AdapterTexts, ::testing::ValuesIn(testing::AllHostBackends()),
                         testing::HostBackendName);

}  // namespace
}  // namespace navisaz
