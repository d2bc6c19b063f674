/*
 * Checks how the adapter prompts the user through a simulated host: picking a point with or
 * without a base point, building or reusing a selection set, filtering picks by entity type,
 * reading a picked text into a record, and turning points into arrays of three doubles. Each
 * parametrised test runs once per backend from AllHostBackends. The scripted user's queued points,
 * escapes and selections are taken in order by the adapter calls that follow them.
 */
#include <gtest/gtest.h>

#include <regex>

#include "contract/names.h"
#include "host_fixture.h"

namespace navisaz {
namespace {

using testing::AdapterFixture;

class AdapterPrompting : public AdapterFixture {
  protected:
    // The events are cleared after Connected so that the connection's own window events are not
    // part of any test's expected event list.
    void SetUp() override {
        StartHost();
        adapter = Connected();
        platform.events.clear();
    }
    // Made by Connected, which also expects the connection to have succeeded.
    std::unique_ptr<tacad> adapter;
};

// A pick without promptFirst passes the point's current value to the host as its base, so the host
// sees 1,2,3; with promptFirst no base is given.
TEST_P(AdapterPrompting, GetPointWithAndWithoutBasePoint) {
    struct Case {
        bool promptFirst;
        std::optional<Point3> base;
    };
    const Case cases[] = {
        {false, Point3{1, 2, 3}},
        {true, std::nullopt},
    };
    for (const Case& c : cases) {
        // Cleared each round so that pickBases holds only this round's one pick.
        user->pickBases.clear();
        host->history.clear();
        user->QueuePoint(10.5, 20.25, 0);
        // Reset every round because GetPoint overwrites it, and the first case expects exactly
        // this value as the base.
        Point3 p{1, 2, 3};
        adapter->GetPoint(p, "prompt", c.promptFirst);
        // 10.5 and 20.25 are exact in binary, so exact equality holds after any widening to long
        // double.
        EXPECT_EQ(p.x, 10.5L);
        EXPECT_EQ(p.y, 20.25L);
        ASSERT_EQ(user->pickBases.size(), 1u);
        EXPECT_EQ(user->pickBases[0], c.base);
        // Either way the host's command line shows the prompt once.
        EXPECT_EQ(std::count(host->history.begin(), host->history.end(), u"prompt"), 1);
    }
    // The host comes to the front for every pick; the program's window is not brought back.
    EXPECT_EQ(platform.events,
              (std::vector<std::u16string>{u"window to top: 4242", u"window to top: 4242"}));
}

// Escape on the first call and Enter on the second both end the pick with HostError, and neither
// touches the point.
TEST_P(AdapterPrompting, CancelledOrRefusedPickLeavesThePointAndFails) {
    Point3 p{7, 8, 9};
    user->QueueEscape();
    EXPECT_THROW(adapter->GetPoint(p, "x", false), HostError);
    user->QueueEnter();
    EXPECT_THROW(adapter->GetPoint(p, "x", true), HostError);
    // With a command still pending in the host, the request is refused and raised as
    // HostCallRefused rather than HostError.
    host->pendingCommand = sim::HostCommand::Polyline;
    user->QueuePoint(1, 1);
    EXPECT_THROW(adapter->GetPoint(p, "x", false), HostCallRefused);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.z, 9);
}

// The first selection creates a set whose name is NY followed by one to five digits.
TEST_P(AdapterPrompting, ASelectionSetIsCreatedOnceAndThenReused) {
    const sim::EntityRef text = AddEntity(sim::EntityKind::Text);
    user->QueueSelection({text->handle});
    auto set = adapter->SelectEntities(SelectionMode::Any, "");
    ASSERT_EQ(drawing().selectionSets.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(Narrow(drawing().selectionSets[0].name), std::regex("NY[0-9]{1,5}")));
    EXPECT_EQ(set->Count(), 1);

    // Someone else's sets: the last one is emptied and reused, none is added.
    drawing().selectionSets.push_back({u"THEIRS", {AddEntity(sim::EntityKind::Point)}});
    // An empty pick gives an empty set. Any earlier content of THEIRS is cleared first.
    user->QueueSelection({});
    set = adapter->SelectEntities(SelectionMode::Any, "");
    EXPECT_EQ(set->Name(), u"THEIRS");
    EXPECT_EQ(set->Count(), 0);
    EXPECT_EQ(drawing().selectionSets.size(), 2u);
    // After a selection the program's own window comes back to the top, which a point pick does
    // not do.
    EXPECT_EQ(platform.events.back(), u"own window to top");
}

// OfType keeps only the picked entities of the named host type, in pick order. Any keeps all of
// them, and the names compared are the host object names.
TEST_P(AdapterPrompting, TheTypeFilterTakesOnlyThatType) {
    const sim::EntityRef text = AddEntity(sim::EntityKind::Text);
    const sim::EntityRef mtext = AddEntity(sim::EntityKind::MText);
    const sim::EntityRef polyline = AddEntity(sim::EntityKind::LwPolyline, {{0, 0, 0}, {1, 1, 0}});
    const sim::EntityRef point = AddEntity(sim::EntityKind::Point);
    const std::vector<std::u16string> all = {text->handle, mtext->handle, polyline->handle,
                                             point->handle};
    struct Case {
        SelectionMode mode;
        const char* type;
        std::vector<std::u16string> expected;
    };
    const Case cases[] = {
        {SelectionMode::OfType, "TEXT", {u"AcDbText"}},
        {SelectionMode::OfType, "LWPOLYLINE", {u"AcDbPolyline"}},
        {SelectionMode::OfType, "MTEXT", {u"AcDbMText"}},
        {SelectionMode::Any, "", {u"AcDbText", u"AcDbMText", u"AcDbPolyline", u"AcDbPoint"}},
    };
    for (const Case& c : cases) {
        user->QueueSelection(all);
        const auto set = adapter->SelectEntities(c.mode, c.type);
        std::vector<std::u16string> names;
        // Items are read by a zero-based index wrapped in a Variant.
        for (int i = 0; i < set->Count(); ++i)
            names.push_back(set->Item(Variant(i))->ObjectName());
        EXPECT_EQ(names, c.expected) << c.type;
    }
}

// An escaped selection does not throw. It returns an empty set and shows error window 3 between
// the host coming forward and the program's window returning.
TEST_P(AdapterPrompting, AFailedSelectionShowsErrorThreeAndGoesOn) {
    user->QueueEscape();
    const auto set = adapter->SelectEntities(SelectionMode::OfType, "TEXT");
    EXPECT_EQ(set->Count(), 0);
    EXPECT_EQ(platform.errorWindows, std::vector<int>{3});
    EXPECT_EQ(platform.events,
              (std::vector<std::u16string>{u"window to top: 4242", u"error window: 3",
                                           u"own window to top"}));
}

// Of the two picked texts only the first is read. Its position, string, height and rotation go
// into the record, and StyleName is left as it was.
TEST_P(AdapterPrompting, PickTextReadsTheFirstPickedText) {
    const sim::EntityRef first = AddEntity(sim::EntityKind::Text, {{5, 6, 0}});
    first->text = u"اول";
    first->height = 2.5;
    first->rotation = 0.5;
    const sim::EntityRef second = AddEntity(sim::EntityKind::Text, {{9, 9, 0}});
    user->QueueSelection({first->handle, second->handle});
    mText t;
    t.StyleName = "kept";
    const EntityPtr picked = adapter->PickText(t);
    EXPECT_EQ(picked->Handle(), first->handle);
    EXPECT_EQ(t.X, 5);
    EXPECT_EQ(t.Y, 6);
    EXPECT_EQ(t.TextString, u"اول");
    EXPECT_EQ(t.Height, 2.5L);
    EXPECT_EQ(t.Rotation, 0.5L);
    EXPECT_EQ(t.StyleName, "kept");

    user->QueueSelection({});  // nothing picked: no text, and the record as it was
    EXPECT_EQ(adapter->PickText(t), nullptr);
    EXPECT_EQ(t.TextString, u"اول");
}

// Every result has three doubles: a long double input is narrowed, and a 2D point gets z = 0.
TEST(MakePoint, BuildsArraysOfThreeDoubles) {
    EXPECT_EQ(tacad::MakePoint(1, 2, 3), Variant(Variant::Array{1.0, 2.0, 3.0}));
    EXPECT_EQ(tacad::PointToVariant({0.5L, -1, 2}), Variant(Variant::Array{0.5, -1.0, 2.0}));
    EXPECT_EQ(tacad::Point2dToVariant({4, 5}), Variant(Variant::Array{4.0, 5.0, 0.0}));
}

// Each test is named with its backend through HostBackendName.
INSTANTIATE_TEST_SUITE_P(Backends, AdapterPrompting,
                         ::testing::ValuesIn(testing::AllHostBackends()), testing::HostBackendName);

}  // namespace
}  // namespace navisaz
