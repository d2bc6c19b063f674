// What the user types at the host's point prompts: coordinates as CAD programs read them, and the
// prompt's keywords; and the polyline command that takes both.

#include "sim/typed_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "contract/names.h"
#include "host_fixture.h"

namespace navisaz {
namespace {

using testing::HostFixture;

TEST(TypedPoint, AbsoluteRelativeAndPolar) {
    const Point3 last{10, 20, 5};
    const struct {
        const char16_t* typed;
        std::optional<Point3> point;
    } cases[] = {
        {u"3,4", Point3{3, 4, 0}},
        {u" -1.5 , 2e2 ,7", Point3{-1.5, 200, 7}},
        {u"@3,4", Point3{13, 24, 5}},
        {u"@3,4,1", Point3{13, 24, 6}},
        {u"@", last},
        {u"@10<90", Point3{10, 30, 5}},
        {u"@2<180", Point3{8, 20, 5}},
        {u"5<0", Point3{5, 0, 0}},
        {u"+1,+2", Point3{1, 2, 0}},
        {u"3", std::nullopt},
        {u"3,4,5,6", std::nullopt},
        {u"3,x", std::nullopt},
        {u"3,", std::nullopt},
        {u"@10<", std::nullopt},
        {u"1<2<3", std::nullopt},
        {u"1,5e999", std::nullopt},
        {u"۱,۲", std::nullopt},  // the command line reads ASCII digits, as AutoCAD's does
        {u"c", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<Point3> point = sim::ParseTypedPoint(c.typed, last);
        ASSERT_EQ(point.has_value(), c.point.has_value()) << Narrow(c.typed);
        if (!point)
            continue;
        EXPECT_NEAR(point->x, c.point->x, 1e-12) << Narrow(c.typed);
        EXPECT_NEAR(point->y, c.point->y, 1e-12) << Narrow(c.typed);
        EXPECT_NEAR(point->z, c.point->z, 1e-12) << Narrow(c.typed);
    }
    // Without a last point, relative input counts from the origin.
    EXPECT_EQ(sim::ParseTypedPoint(u"@3,4", std::nullopt), (Point3{3, 4, 0}));
}

TEST(TypedKeyword, TheShortFormOrMoreOfAKeywordOfThePrompt) {
    const std::u16string prompt = u"Specify next point or [Close/Undo/LAyer]: ";
    const struct {
        const char16_t* typed;
        const char16_t* keyword;  // nullptr: none
    } cases[] = {
        {u"c", u"Close"}, {u"CLOSE", u"Close"}, {u"clo", u"Close"},
        {u"u", u"Undo"},  {u"la", u"LAyer"},    {u"l", nullptr},
        {u"x", nullptr},  {u"closer", nullptr}, {u"", nullptr},
    };
    for (const auto& c : cases) {
        const auto keyword = sim::MatchKeyword(prompt, c.typed);
        ASSERT_EQ(keyword.has_value(), c.keyword != nullptr) << Narrow(c.typed);
        if (keyword) {
            EXPECT_EQ(*keyword, c.keyword);
        }
    }
    EXPECT_FALSE(sim::MatchKeyword(u"Specify start point: ", u"c"));
}

// pl: Undo takes back the last point, Close ends the polyline closed; a keyword the prompt does
// not offer is said to be invalid and the command goes on.
TEST_F(HostFixture, PolylineTakesUndoAndClose) {
    StartHost();
    user->QueuePoint(0, 0);
    user->QueueKeyword(u"Close");  // not offered yet
    user->QueuePoint(10, 0);
    user->QueuePoint(99, 99);
    user->QueueKeyword(u"Undo");
    user->QueuePoint(10, 10);
    user->QueueKeyword(u"Close");
    host->ActiveDocument()->SendCommand(u"pl ");
    host->RunPendingCommand();
    ASSERT_EQ(drawing().modelSpace.size(), 1u);
    const sim::EntityData& polyline = *drawing().modelSpace[0];
    EXPECT_EQ(polyline.points, (std::vector<Point3>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
    EXPECT_TRUE(polyline.closed);
    EXPECT_EQ(std::count(host->history.begin(), host->history.end(), u"Invalid option keyword."),
              1);
    EXPECT_EQ(host->lastPoint, (Point3{10, 10, 0}));
}

}  // namespace
}  // namespace navisaz
