/*
 * Tests the member table, which matches each object type's member names and call kinds to served
 * identifiers, and the loopback, which joins client objects to the simulated host through a
 * dispatcher in one process. The Loopback fixture starts a host, puts a loopback locator with a
 * dispatcher of its own over the table of running hosts, and takes the application from it. Its
 * tests check that values, objects passed as arguments, host errors and late-bound calls cross the
 * boundary, and that the dispatcher counts the calls it serves.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "contract/member_table.h"
#include "contract/names.h"
#include "host_fixture.h"
#include "remote/channel.h"
#include "remote/dispatcher.h"
#include "remote/loopback.h"

namespace navisaz {
namespace {

using remote::FindMemberById;

TEST(MemberTable, IdentifiersLeadEachCallToItsOwnRow) {
    // Every row is found again by its name and by the identifier the server answers for it,
    // and no two members of one object type share an identifier.
    std::set<std::tuple<ObjectType, std::int32_t, CallKind>> seen;
    // Each row must come back both by name and kind and by its served identifier with its kind's
    // flags; emplace returns false for a key already in the set, so two rows of one object type
    // and kind with one identifier fail here.
    for (const MemberRow& row : MemberTable()) {
        EXPECT_EQ(FindMember(row.object, row.name, row.kind), &row) << Narrow(row.name);
        EXPECT_EQ(FindMemberById(row.object, remote::ServedDispId(row), remote::FlagsOf(row.kind)),
                  &row)
            << Narrow(row.name);
        EXPECT_TRUE(seen.emplace(row.object, remote::ServedDispId(row), row.kind).second)
            << Narrow(row.name);
        EXPECT_LE(row.required, row.arguments.size());
    }
}

TEST(MemberTable, EntityMembersByKind) {
    struct Case {
        ObjectType kind;
        std::u16string_view member;
        std::int32_t dispId;
    };
    // The same member name resolves to a different row per entity type: InsertionPoint gives 11 on
    // a Text and 8 on an MText.
    const Case cases[] = {
        {ObjectType::Text, u"InsertionPoint", 11},
        {ObjectType::MText, u"InsertionPoint", 8},
        {ObjectType::Text, u"objectname", 0x575},  // every entity's, in any case
        {ObjectType::LwPolyline, u"Coordinates", 1},
        {ObjectType::Hatch, u"PatternScale", 6},
        {ObjectType::BlockReference, u"XScaleFactor", 5},
        {ObjectType::Point, u"InsertionPoint", NoDispId},  // by name
    };
    for (const Case& c : cases) {
        const MemberRow* row = FindMember(c.kind, c.member, CallKind::PropertyGet);
        ASSERT_NE(row, nullptr) << Narrow(c.member);
        EXPECT_EQ(row->dispId, c.dispId) << Narrow(c.member);
    }
    // An object name with no listed type of its own falls back to the generic Entity type.
    EXPECT_EQ(EntityTypeOfObjectName(u"AcDbMText"), ObjectType::MText);
    EXPECT_EQ(EntityTypeOfObjectName(u"AcDbSpline"), ObjectType::Entity);
}

class Loopback : public testing::HostFixture {
  protected:
    // The host must be registered before the locator looks it up under the same program
    // identifier; the dispatcher is kept so that tests can read its call counts.
    void SetUp() override {
        StartHost();
        dispatcher = std::make_shared<remote::Dispatcher>();
        locator = std::make_unique<remote::LoopbackLocator>(hosts, dispatcher);
        app = locator->GetActiveObject(u"Autocad.Application.24");
    }
    std::shared_ptr<remote::Dispatcher> dispatcher;
    std::unique_ptr<remote::LoopbackLocator> locator;
    std::shared_ptr<AcadApplication> app;
};

TEST_F(Loopback, ValuesAndObjectsCrossBothWays) {
    const auto space = app->ActiveDocument()->ModelSpace();
    const std::u16string persian = u"مقطع فونداسيون";
    EntityPtr text = space->AddText(persian, PointVariant({1, 2, 0}), 2.5);
    EXPECT_NE(remote::ChannelOf(*text), nullptr);  // a client object, not the host's
    EXPECT_EQ(text->TextString(), persian);
    EXPECT_EQ(drawing().modelSpace.at(0)->text, persian);
    EXPECT_EQ(PointFromVariant(text->InsertionPoint()), (Point3{1, 2, 0}));
    text->put_Backward(true);
    EXPECT_TRUE(drawing().modelSpace.at(0)->backward);
    Variant low, high;  // out arguments
    text->GetBoundingBox(low, high);
    EXPECT_EQ(PointFromVariant(high).x, 1);  // written backwards from its point
    EXPECT_LT(PointFromVariant(low).x, 1);
    EXPECT_EQ(PointFromVariant(low).y, 2);
    // An object passed as an argument reaches the host as its own object.
    auto document = app->ActiveDocument();
    auto layer = document->Layers()->Add(u"roads");
    document->put_ActiveLayer(layer);
    EXPECT_EQ(drawing().Variable(u"CLAYER").ToString(), u"roads");
    // Late binding by name, also for members the table does not list.
    const Variant byName = app->Invoke(u"activedocument", CallKind::Method, {});
    byName.ToObject()->Invoke(
        u"ActiveTextStyle", CallKind::PropertyPut,
        {Variant(std::static_pointer_cast<Dispatch>(document->TextStyles()->Add(u"farsi")))});
    EXPECT_EQ(drawing().Variable(u"TEXTSTYLE").ToString(), u"farsi");
}

TEST_F(Loopback, HostErrorsArriveWithTheHostsWords) {
    // While a command is pending the host refuses calls, and the refusal must arrive as
    // HostCallRefused rather than as a plain HostError.
    host->pendingCommand = sim::HostCommand::Polyline;
    EXPECT_THROW(app->Preferences()->Output(), HostCallRefused);
    host->pendingCommand = sim::HostCommand::None;
    user->QueueText(u"north");
    const auto utility = app->ActiveDocument()->Utility();
    // A word is queued for an integer prompt; the host's error must reach the caller with its own
    // message, UserInputIsAKeyword.
    utility->InitializeUserInput(128, Variant());
    try {
        utility->GetInteger(Variant(u"Number: "));
        FAIL() << "typed text answered a number";
    } catch (const HostError& error) {
        EXPECT_STREQ(error.what(), UserInputIsAKeyword);
    }
    EntityPtr text = app->ActiveDocument()->ModelSpace()->AddText(u"a", PointVariant({}), 1);
    text->Delete();
    EXPECT_THROW(text->TextString(), HostError);
    EXPECT_THROW(app->Invoke(u"NoSuchMember", CallKind::PropertyGet, {}), HostError);
}

TEST_F(Loopback, CountsTheCallsItServes) {
    // Counts are keyed by object and member name; only ActiveDocument and SendCommand are counted
    // here, so the total is two.
    const auto document = app->ActiveDocument();
    document->SendCommand(u"regen ");
    EXPECT_EQ(dispatcher->calls["application.ActiveDocument"], 1u);
    EXPECT_EQ(dispatcher->calls["document.SendCommand"], 1u);
    EXPECT_EQ(dispatcher->TotalCalls(), 2u);
}

}  // namespace
}  // namespace navisaz
