// The adapter against our automation server in other processes, over COM: what the real host's
// users meet (a host found by ProgID, a busy host, Persian text, a host that dies).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "adapter/cadole.h"
#include "cad/names.h"
#include "support/recording_platform.h"

// Last: they bring windows.h, whose macros rename some names the headers above use.
#include <windows.h>
#include "cad/com/com_client.h"
#include "cad/com/com_server.h"

namespace navisaz {
namespace {

namespace fs = std::filesystem;

fs::path ProgramFolder() {
    wchar_t name[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, name, MAX_PATH);
    return fs::path(name).parent_path();
}

// One navisaz-host process, quit (or killed) when this goes.
class HostProcess {
  public:
    HostProcess(const std::u16string& progId, const std::u16string& options = u"")
        : progId_(progId) {
        std::wstring command = L"\"" + (ProgramFolder() / "navisaz-host.exe").wstring() +
                               L"\" --progid " + std::wstring(progId.begin(), progId.end()) + L" " +
                               std::wstring(options.begin(), options.end());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process_)) {
            ADD_FAILURE() << "navisaz-host.exe did not start";
            return;
        }
        CloseHandle(process_.hThread);
        // Up when it answers in the running-object table.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            try {
                application = com::ComLocator().GetActiveObject(progId_);
                return;
            } catch (const HostLookupError&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        ADD_FAILURE() << "navisaz-host.exe never entered the running-object table";
    }
    ~HostProcess() {
        if (process_.hProcess == nullptr)
            return;
        if (application) {
            try {
                application->Invoke(u"Quit", CallKind::Method, {});
            } catch (const HostError&) {
            }
            application.reset();
        }
        if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hProcess);
    }
    void Kill() {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 20000);
    }

    std::shared_ptr<AcadApplication> application;

  private:
    std::u16string progId_;
    PROCESS_INFORMATION process_{};
};

TEST(HostProcess, TheFirstRunningProgIdOfTheListAnswersAcrossProcesses) {
    com::RegisterProgId(u"Autocad.Application.29");  // installed, not running
    HostProcess older(u"Autocad.Application.18", u"--window-handle 18");
    HostProcess newer(u"Autocad.Application.24", u"--window-handle 24");
    RecordingPlatform platform;
    com::ComLocator locator;
    std::unique_ptr<tacad> adapter = tacad::Create(platform, locator);
    ASSERT_TRUE(adapter->Connected);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(adapter->AcadApp->HWND(), 24);
    // The drawing set-up crossed too: the style command reached the host's command line.
    EXPECT_EQ(adapter->AcadDoc->GetVariable(u"TEXTSTYLE").ToString(), u"Romanc");
}

TEST(HostProcess, PersianTextCrossesBothWaysUnharmed) {
    HostProcess host(u"Autocad.Application.23", u"--window-handle 23");
    RecordingPlatform platform;
    com::ComLocator locator;
    std::unique_ptr<tacad> adapter = tacad::Create(platform, locator);
    ASSERT_TRUE(adapter->Connected);
    const std::u16string persian = u"مقطع فونداسيون \u200c۱۲۳ يکم";
    EntityPtr text = adapter->AcadModel->AddText(persian, PointVariant({1, 2, 0}), 2.5);
    EXPECT_EQ(adapter->AcadModel->Item(Variant(std::int32_t{0}))->TextString(), persian);
    text->put_TextString(persian + u"!");
    EXPECT_EQ(text->TextString(), persian + u"!");
    EXPECT_EQ(PointFromVariant(text->InsertionPoint()), (Point3{1, 2, 0}));
    Variant low, high;
    text->GetBoundingBox(low, high);
    EXPECT_EQ(PointFromVariant(low).y, 2);
    // A host error arrives with the host's words.
    EXPECT_THROW(adapter->AcadModel->Item(Variant(std::int32_t{5})), HostError);
}

TEST(HostProcess, AHostInItsOwnCommandRefusesTheBusyTest) {
    HostProcess busy(u"Autocad.Application.22", u"--busy");
    RecordingPlatform platform;
    com::ComLocator locator;
    std::unique_ptr<tacad> adapter = tacad::Create(platform, locator);
    EXPECT_FALSE(adapter->Connected);
    EXPECT_EQ(platform.messages,
              (std::vector<std::u16string>{HostBusyMessage, LeaveCommandMessage}));
    try {
        adapter->AcadPrefs->Output();
        FAIL() << "a busy host took the call";
    } catch (const HostCallRefused& refused) {
        EXPECT_EQ(refused.code(), HostCallRefused::CallRejected);
    }
}

TEST(HostProcess, AHostThatDiesMidSessionIsAClearErrorNotAHang) {
    HostProcess host(u"Navisaz.Test.Killed");
    ASSERT_TRUE(host.application);
    const auto document = host.application->ActiveDocument();
    host.Kill();
    try {
        document->SendCommand(u"regen ");
        FAIL() << "a call reached a host that is gone";
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find("no longer running"), std::string::npos)
            << error.what();
    }
    host.application.reset();
}

TEST(HostProcess, TheServerCountsTheCallsItServed) {
    const fs::path counts = fs::temp_directory_path() / "navisaz-host-counts.json";
    fs::remove(counts);
    {
        HostProcess host(u"Navisaz.Test.Counting", u"--counts \"" + counts.u16string() + u"\"");
        ASSERT_TRUE(host.application);
        host.application->ActiveDocument()->SendCommand(u"regen ");
    }
    std::ifstream file(counts);
    ASSERT_TRUE(file) << "no counts were written";
    const nlohmann::json report = nlohmann::json::parse(file);
    EXPECT_EQ(report["calls"]["document.SendCommand"], 1);
    EXPECT_GE(report["total"].get<int>(), 3);  // ActiveDocument, SendCommand, Quit
}

}  // namespace
}  // namespace navisaz
