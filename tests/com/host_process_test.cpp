// The adapter against our automation server in other processes, over COM: what the real host's
// users meet (a host found by ProgID, a busy host, Persian text, a host that dies).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "adapter/cadole.h"
#include "contract/names.h"
#include "dxf/dxf_file.h"
#include "scratch_folder.h"
#include "support/recording_platform.h"
#include "tools/run_tool.h"

// Last: they bring windows.h, whose macros rename some names the headers above use.
#include "com/com_server.h"
#include "com/host_process.h"

namespace navisaz {
namespace {

namespace fs = std::filesystem;
using testing::HostProcess;

// Going through intptr_t keeps the window's pointer bits as a signed integer, the form in which
// HWND() reports the host's handle, so the two can be compared directly.
std::int64_t HandleValue(HWND window) {
    return reinterpret_cast<std::intptr_t>(window);
}

// Version 29 is registered with no process behind it, and versions 18 and 24 are both running; the
// adapter must pass over 29 and attach to 24, not 18, without showing the user any message.
TEST(HostProcess, TheFirstRunningProgIdOfTheListAnswersAcrossProcesses) {
    com::RegisterProgId(u"Autocad.Application.29");  // installed, not running
    HostProcess older(u"Autocad.Application.18");
    HostProcess newer(u"Autocad.Application.24");
    RecordingPlatform platform;
    com::ComLocator locator;
    // Create both locates a host and runs the drawing set-up, so an empty messages list means the
    // set-up raised no warning.
    std::unique_ptr<tacad> adapter = tacad::Create(platform, locator);
    ASSERT_TRUE(adapter->Connected);
    EXPECT_TRUE(platform.messages.empty());
    ASSERT_NE(newer.Window(), nullptr);
    // Two distinct windows prove that two separate hosts are running, so the HWND match below
    // identifies which one answered.
    EXPECT_NE(newer.Window(), older.Window());
    EXPECT_EQ(adapter->AcadApp->HWND(), HandleValue(newer.Window()));
    // The drawing set-up crossed too: the style command reached the host's command line.
    EXPECT_EQ(adapter->AcadDoc->GetVariable(u"TEXTSTYLE").ToString(), u"Romanc");
}

// The handle the host reports is its own main window: a client makes its window a child of it
// and takes it back, as the program does with its text edit window and catalogue; the user
// closing that window ends the host.
TEST(HostProcess, TheReportedHandleIsTheHostsOwnWindowThatTakesAClientsWindow) {
    HostProcess host(u"Navisaz.Test.Window");
    ASSERT_TRUE(host.application);
    // The handle crosses the process boundary as an integer and is cast back through intptr_t to
    // an HWND that this process can pass to the window functions.
    const HWND main = reinterpret_cast<HWND>(static_cast<std::intptr_t>(host.application->HWND()));
    ASSERT_TRUE(IsWindow(main));
    EXPECT_EQ(main, host.Window());
    EXPECT_TRUE(IsWindowVisible(main));
    // The desktop as parent shows a top-level window, not a child of some other window in the
    // host.
    EXPECT_EQ(GetAncestor(main, GA_PARENT), GetDesktopWindow());
    DWORD owner = 0;
    GetWindowThreadProcessId(main, &owner);
    EXPECT_NE(owner, GetCurrentProcessId());

    // The window is created as a parentless popup and switched to WS_CHILD before SetParent, so
    // that it becomes a real child whose root ancestor is the host's window.
    const HWND client = CreateWindowExW(0, L"STATIC", L"client", WS_POPUP | WS_VISIBLE, 0, 0, 200,
                                        100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(client, nullptr);
    SetWindowLongPtrW(client, GWL_STYLE, WS_CHILD | WS_VISIBLE);
    ASSERT_NE(SetParent(client, main), nullptr);
    EXPECT_EQ(GetParent(client), main);
    EXPECT_EQ(GetAncestor(client, GA_ROOT), main);
    // A null parent returns the client to the desktop, which is what the program does when it
    // takes its window back.
    SetParent(client, nullptr);
    EXPECT_EQ(GetAncestor(client, GA_PARENT), GetDesktopWindow());
    DestroyWindow(client);

    // The message is posted, not sent, so this process does not wait on the other process's
    // message loop while it closes.
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(host.Ended(20000)) << "the host went on after its window was closed";
    // The proxy is released after the host has ended and before `host` itself is destroyed at the
    // end of the test.
    host.application.reset();
}

TEST(HostProcess, PersianTextCrossesBothWaysUnharmed) {
    HostProcess host(u"Autocad.Application.23");
    RecordingPlatform platform;
    com::ComLocator locator;
    std::unique_ptr<tacad> adapter = tacad::Create(platform, locator);
    ASSERT_TRUE(adapter->Connected);
    // The string mixes Persian letters, a zero-width non-joiner and Persian digits, so any
    // narrowing or code-page conversion on the way would change it.
    const std::u16string persian = u"مقطع فونداسيون \u200c۱۲۳ يکم";
    EntityPtr text = adapter->AcadModel->AddText(persian, PointVariant({1, 2, 0}), 2.5);
    // It is read back through the model's collection rather than the returned object, so the text
    // has made the full round trip through the host.
    EXPECT_EQ(adapter->AcadModel->Item(Variant(std::int32_t{0}))->TextString(), persian);
    text->put_TextString(persian + u"!");
    EXPECT_EQ(text->TextString(), persian + u"!");
    EXPECT_EQ(PointFromVariant(text->InsertionPoint()), (Point3{1, 2, 0}));
    Variant low, high;
    text->GetBoundingBox(low, high);
    // The low corner's y matches the insertion y of 2 that was given above.
    EXPECT_EQ(PointFromVariant(low).y, 2);
    // A host error arrives with the host's words.
    EXPECT_THROW(adapter->AcadModel->Item(Variant(std::int32_t{5})), HostError);
}

TEST(HostProcess, AHostInItsOwnCommandRefusesTheBusyTest) {
    // The extra argument starts the host as if it were in the middle of its own command, so the
    // adapter's busy test must fail.
    HostProcess busy(u"Autocad.Application.22", u"--busy");
    RecordingPlatform platform;
    com::ComLocator locator;
    std::unique_ptr<tacad> adapter = tacad::Create(platform, locator);
    // Create reports no connection and shows the two messages in this order.
    EXPECT_FALSE(adapter->Connected);
    EXPECT_EQ(platform.messages,
              (std::vector<std::u16string>{HostBusyMessage, LeaveCommandMessage}));
    try {
        // Later calls still reach the host and come back refused with CallRejected; they do not
        // hang and do not succeed.
        adapter->AcadPrefs->Output();
        FAIL() << "a busy host took the call";
    } catch (const HostCallRefused& refused) {
        EXPECT_EQ(refused.code(), HostCallRefused::CallRejected);
    }
}

TEST(HostProcess, AHostThatDiesMidSessionIsAClearErrorNotAHang) {
    HostProcess host(u"Navisaz.Test.Killed");
    ASSERT_TRUE(host.application);
    // The document proxy is taken while the host is alive, so the call below goes to a proxy whose
    // server has been killed.
    const auto document = host.application->ActiveDocument();
    host.Kill();
    try {
        document->SendCommand(u"regen ");
        FAIL() << "a call reached a host that is gone";
    } catch (const HostError& error) {
        // The error is matched by its wording so that a generic COM failure would not pass the
        // test.
        EXPECT_NE(std::string(error.what()).find("no longer running"), std::string::npos)
            << error.what();
    }
    host.application.reset();
}

TEST(HostProcess, TheServerCountsTheCallsItServed) {
    const testing::ScratchFolder scratch;
    const fs::path counts = scratch / "counts.json";
    {
        // The path is quoted because the scratch folder's path may contain spaces.
        HostProcess host(u"Navisaz.Test.Counting", u"--counts \"" + counts.u16string() + u"\"");
        ASSERT_TRUE(host.application);
        // The closing brace ends the host; the counts file is read only after that, and per the
        // comment below its total includes the Quit call.
        host.application->ActiveDocument()->SendCommand(u"regen ");
    }
    std::ifstream file(counts);
    ASSERT_TRUE(file) << "no counts were written";
    const nlohmann::json report = nlohmann::json::parse(file);
    EXPECT_EQ(report["calls"]["document.SendCommand"], 1);
    EXPECT_GE(report["total"].get<int>(), 3);  // ActiveDocument, SendCommand, Quit
}

// The headless runner's scenario run once on the embedded host and once against the server in
// another process: the saved drawings are the same bytes.
TEST(HostProcess, AScenarioAcrossTheBoundarySavesWhatTheEmbeddedHostSaves) {
    // Handles of the sample's point entities are collected so that the select step can name real
    // entities of the drawing.
    const fs::path sample = fs::path(NAVISAZ_SOURCE_DIR) / "data" / "samples" / "survey_map.dxf";
    std::vector<std::string> points;
    const std::shared_ptr<sim::Drawing> drawing = dxf::OpenDxf(sample);
    for (const auto& e : drawing->modelSpace) {
        if (e->kind == sim::EntityKind::Point)
            points.push_back(Narrow(e->handle));
    }
    // At least two are needed because the select step uses points[0] and points[1].
    ASSERT_GE(points.size(), 2u);
    const testing::ScratchFolder scratch;
    const fs::path& folder = scratch.path();
    // Writes the steps, the drawing and the save target to "<saveAs>.json" in the scratch folder
    // and returns that path. The answers are listed before the click that consumes them.
    const auto scenario = [&](const std::string& saveAs) {
        nlohmann::json steps = nlohmann::json::array();
        steps.push_back({{"set", "Memo1"}, {"text", "سلام\nدنيا"}});
        steps.push_back({{"set", "ETextHt"}, {"text", "2"}});
        steps.push_back({{"answer", {{"point", {538250, 3951450}}}}});
        steps.push_back({{"click", "Button3"}});
        steps.push_back({{"set", "EDec"}, {"text", "2"}});
        steps.push_back({{"answer", {{"select", {points[0], points[1]}}}}});
        steps.push_back({{"click", "Button16"}});
        const nlohmann::json json = {
            {"drawing", sample.string()}, {"steps", steps}, {"save", (folder / saveAs).string()}};
        const fs::path file = folder / (saveAs + ".json");
        std::ofstream(file) << json.dump();
        return file;
    };
    // argv starts with the program name; the c_str pointers stay valid because `arguments`
    // outlives the call, and the tool's output must parse as JSON.
    const auto run = [](const std::vector<std::string>& arguments) {
        std::vector<const char*> argv{"navisaz-run"};
        for (const std::string& argument : arguments)
            argv.push_back(argument.c_str());
        std::ostringstream out, err;
        const int status = RunScenarioTool(static_cast<int>(argv.size()), argv.data(), out, err);
        EXPECT_EQ(status, 0) << err.str();
        return nlohmann::json::parse(out.str());
    };
    const fs::path embedded = scenario("embedded.dxf");
    // With no --host option, the run uses the embedded host.
    const nlohmann::json here = run({embedded.string()});
    const fs::path remote = scenario("remote.dxf");
    nlohmann::json there;
    {
        // The server gets the same drawing and the remote scenario file, from which it answers the
        // prompts made during the run.
        HostProcess host(
            u"Autocad.Application.24",
            u"--drawing \"" + sample.u16string() + u"\" --answers \"" + remote.u16string() + u"\"");
        ASSERT_TRUE(host.application);
        // --host com sends the same scenario through COM to the server started above.
        there = run({"--host", "com", remote.string()});
    }
    EXPECT_EQ(there["messages"], here["messages"]);
    EXPECT_EQ(there["errors"], here["errors"]);
    const auto bytes = [](const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string saved = bytes(folder / "embedded.dxf");
    // A minimum size keeps two empty or failed saves from passing as equal.
    EXPECT_GT(saved.size(), 1000u);
    // EXPECT_TRUE on == avoids printing two whole drawings when the comparison fails.
    EXPECT_TRUE(saved == bytes(folder / "remote.dxf")) << "the drawings differ";
}

}  // namespace
}  // namespace navisaz
