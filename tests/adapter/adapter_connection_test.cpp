/*
 * Tests how tacad::Create, CreateBare and Connect find and attach to a host, running each test
 * once per backend that AllHostBackends gives. HostWorld and AdapterFixture supply a simulated
 * host, a locator and a RecordingPlatform, and the tests read back its messages and events. The
 * failure cases check that the adapter stays unconnected, which fields stay null, and that later
 * calls raise HostError. The success cases check the text styles set up in the drawing, which
 * running program identifier is picked, and that a second Connect makes no lookups.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

#include "host_fixture.h"

namespace navisaz {
namespace {

using testing::AdapterFixture;

class AdapterConnection : public AdapterFixture {};

// Each case builds its own HostWorld, so one case's host cannot leak into the next; appSet says
// whether the application handles are filled even though connecting fails.
TEST_P(AdapterConnection, FailureTable) {
    struct Case {
        const char* name;
        std::function<void(testing::HostWorld&)> arrange;
        std::vector<std::u16string> messages;
        bool appSet;
    };
    const Case cases[] = {
        {"no host", [](testing::HostWorld&) {}, {HostNotFoundMessage, LeaveCommandMessage}, false},
        {"registered but not running",
         [](testing::HostWorld& t) { t.hosts.RegisterProgId(u"Autocad.Application.24"); },
         {HostNotFoundMessage, LeaveCommandMessage},
         false},
        {"host in its own command",
         [](testing::HostWorld& t) {
             t.StartHost();
             // A host busy in a command of its own: the application handles are set, but the
             // drawing fields stay empty and the user is told the host is busy.
             t.host->pendingCommand = sim::HostCommand::Polyline;
         },
         {HostBusyMessage, LeaveCommandMessage},
         true},
    };
    for (const Case& c : cases) {
        testing::HostWorld t;
        t.backend = GetParam();
        c.arrange(t);
        std::unique_ptr<tacad> adapter = tacad::Create(t.platform, t.locator());
        EXPECT_FALSE(adapter->Connected) << c.name;
        EXPECT_EQ(t.platform.messages, c.messages) << c.name;
        EXPECT_EQ(static_cast<bool>(adapter->AcadApp), c.appSet) << c.name;
        EXPECT_EQ(static_cast<bool>(adapter->AcadAppVar), c.appSet) << c.name;
        EXPECT_EQ(static_cast<bool>(adapter->AcadPrefs), c.appSet) << c.name;
        EXPECT_FALSE(adapter->AcadPrefsOutput) << c.name;
        EXPECT_FALSE(adapter->AcadDoc) << c.name;
        // Whatever an unconnected adapter is asked fails as a host call, never crashes.
        mText text;
        text.TextString = u"x";
        text.Height = 1;
        EXPECT_THROW(adapter->AddText(text), HostError) << c.name;
        EXPECT_THROW(adapter->SetLinetype("DASHED", 0), HostError) << c.name;
    }
}

// A lookup that fails in a way that is not the lookup's own (a broken system).
class BrokenLocator : public HostLocator {
  public:
    std::shared_ptr<AcadApplication> GetActiveObject(const std::u16string&) override {
        // Throws a runtime_error that is not the lookup's own failure; Create must let it through
        // without showing any message.
        throw std::runtime_error("catastrophic failure");
    }
};

TEST_P(AdapterConnection, AnyOtherFailureLeavesCreateWithoutAnAdapter) {
    BrokenLocator locator;
    EXPECT_THROW(tacad::Create(platform, locator), std::runtime_error);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_P(AdapterConnection, SuccessfulCreateSetsUpTheDrawing) {
    StartHost();
    // A farsi style that points at a TrueType file, which Create is expected to repoint to
    // naskhd.shx.
    drawing().textStyles.push_back({.name = u"farsi", .fontFile = u"arial.ttf"});  // damaged
    std::unique_ptr<tacad> adapter = Connected();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(host->Visible());
    ASSERT_EQ(host->commandLog.size(), 1u);
    // The style is made by typing the -style command: each \r answers one prompt, and the closing
    // ESC leaves the command.
    EXPECT_EQ(host->commandLog[0], u"-style Romanc\rromanc.shx\r      \x1b");
    EXPECT_EQ(drawing().Variable(u"TEXTSTYLE").ToString(), u"Romanc");
    EXPECT_EQ(drawing().FindTextStyle(u"Romanc")->fontFile, u"romanc.shx");
    for (const auto& [name, font] :
         {std::pair{u"naskhc", u"naskhc.shx"}, {u"farsi", u"naskhd.shx"}}) {
        const sim::TextStyleData* style = drawing().FindTextStyle(name);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->fontFile, font);
        EXPECT_EQ(style->generationFlag, 2);
    }
    // Every drawing field is set.
    EXPECT_TRUE(adapter->AcadDoc && adapter->AcadModel && adapter->AcadPaper && adapter->AcadUtil &&
                adapter->AcadSelSets && adapter->AcadLayers && adapter->AcadLayouts &&
                adapter->AcadActiveLayout && adapter->AcadModelLayout && adapter->AcadPlot);

    // Twice changes nothing, and the farsi style comes back.
    const std::size_t styles = drawing().textStyles.size();
    const auto farsi = adapter->CreateFarsiStyles();
    ASSERT_TRUE(farsi);
    EXPECT_EQ(farsi->Name(), u"farsi");
    EXPECT_EQ(drawing().textStyles.size(), styles);
}

TEST_P(AdapterConnection, TheFirstProgIdOfTheListWins) {
    struct Case {
        std::vector<std::u16string> running;
        std::u16string expected;
    };
    // Each case registers several identifiers and names the one Create must pick; the picked host
    // is told apart by its window handle.
    const Case cases[] = {
        {{u"Autocad.Application.17", u"Autocad.Application.24"}, u"Autocad.Application.24"},
        {{u"Autocad.Application.17.2", u"Autocad.Application.17"}, u"Autocad.Application.17"},
        {{u"Autocad.Application.11"}, u"Autocad.Application.11"},
        {{u"AUTOCAD.APPLICATION.30.1", u"Autocad.Application.30"}, u"AUTOCAD.APPLICATION.30.1"},
    };
    for (const Case& c : cases) {
        RunningHosts table;
        std::map<std::u16string, std::shared_ptr<sim::SimApplication>> started;
        for (const std::u16string& progId : c.running) {
            started[progId] = std::make_shared<sim::SimApplication>();
            // Window handles 1, 2 and so on follow the order of registration, so each started host
            // has its own handle to compare.
            started[progId]->windowHandle = static_cast<std::int64_t>(started.size());
            table.Register(progId, started[progId]);
        }
        RecordingPlatform quiet;
        const std::unique_ptr<HostLocator> hostsLocator =
            testing::BackendLocator(GetParam(), table);
        // The in-process backend looks hosts up in the table directly, while the other backends go
        // through a locator built over it.
        HostLocator& found = GetParam() == testing::HostBackend::InProcess ? table : *hostsLocator;
        std::unique_ptr<tacad> adapter = tacad::Create(quiet, found);
        ASSERT_TRUE(adapter->Connected);
        EXPECT_EQ(adapter->AcadApp->HWND(), started[c.expected]->windowHandle);
    }
}

// Counts lookups, to show that a second Connect makes no call.
class CountingLocator : public HostLocator {
  public:
    explicit CountingLocator(HostLocator& inner) : inner_(inner) {}
    std::shared_ptr<AcadApplication> GetActiveObject(const std::u16string& progId) override {
        ++calls;
        return inner_.GetActiveObject(progId);
    }
    int calls = 0;

  private:
    HostLocator& inner_;
};

TEST_P(AdapterConnection, ConnectOnAConnectedAdapterDoesNothing) {
    StartHost(u"Autocad.Application.30.1");
    // Wrapping the fixture's locator counts every GetActiveObject call that Create and Connect
    // make.
    CountingLocator counting(locator());
    std::unique_ptr<tacad> adapter = tacad::Create(platform, counting);
    ASSERT_TRUE(adapter->Connected);
    EXPECT_EQ(counting.calls, 2);                    // the typed and the untyped handle
    host->pendingCommand = sim::HostCommand::Hatch;  // any call would now be refused
    EXPECT_NO_THROW(adapter->Connect());
    EXPECT_EQ(counting.calls, 2);
}

TEST_P(AdapterConnection, CreateBareOnlyInitialises) {
    StartHost();
    // CreateBare connects nothing and types nothing into the host; Connect and RefreshDocument
    // then fill the handles and the drawing without the style commands that Create runs.
    std::unique_ptr<tacad> adapter = tacad::CreateBare(platform, locator());
    EXPECT_FALSE(adapter->Connected);
    EXPECT_FALSE(adapter->AcadApp);
    EXPECT_TRUE(host->commandLog.empty());
    adapter->Connect();
    adapter->RefreshDocument();
    EXPECT_TRUE(adapter->Connected);
    EXPECT_TRUE(adapter->AcadDoc);
    EXPECT_TRUE(host->commandLog.empty());
}

TEST_P(AdapterConnection, AnAdapterKeepsItsDrawingUntilRefreshed) {
    StartHost();
    std::unique_ptr<tacad> adapter = Connected();
    // The adapter writes to the drawing it saw when connecting, first, until RefreshDocument picks
    // up second.
    const std::shared_ptr<sim::Drawing> first = host->ActiveDrawing();
    const std::shared_ptr<sim::Drawing> second = host->NewDrawing();
    mText text;
    text.TextString = u"a";
    text.Height = 1;
    adapter->AddText(text);
    EXPECT_EQ(first->modelSpace.size(), 1u);
    EXPECT_TRUE(second->modelSpace.empty());
    adapter->RefreshDocument();
    adapter->AddText(text);
    EXPECT_EQ(second->modelSpace.size(), 1u);
}

TEST_P(AdapterConnection, WindowOrderGoesThroughThePlatform) {
    StartHost();
    std::unique_ptr<tacad> adapter = Connected();
    // Both calls only reach the platform, which records them in order as events.
    adapter->ShowAcadWindow();
    adapter->ShowOwnWindow();
    EXPECT_EQ(platform.events,
              (std::vector<std::u16string>{u"window to top: 4242", u"own window to top"}));
}

// Every test above runs once per backend, each run named by HostBackendName.
INSTANTIATE_TEST_SUITE_P(Backends, AdapterConnection,
                         ::testing::ValuesIn(testing::AllHostBackends()), testing::HostBackendName);

}  // namespace
}  // namespace navisaz
