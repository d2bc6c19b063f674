#pragma once

// Our automation server navisaz-host.exe in a process of its own, as the tests across COM start
// it: up once it answers in the running-object table under its ProgID.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "contract/automation.h"
#include "contract/host_error.h"

// Last: windows.h's macros rename some names the headers above use.
#include <windows.h>
#include "com/com_client.h"

namespace navisaz::testing {

namespace fs = std::filesystem;

inline fs::path ProgramFolder() {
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

    // The host's own main window, found by the title that names its ProgID.
    HWND Window() const {
        const std::wstring title =
            L"Navisaz drawing host - " + std::wstring(progId_.begin(), progId_.end());
        return FindWindowW(L"NavisazDrawingHost", title.c_str());
    }
    bool Ended(DWORD ms) const {
        return WaitForSingleObject(process_.hProcess, ms) == WAIT_OBJECT_0;
    }

  private:
    std::u16string progId_;
    PROCESS_INFORMATION process_{};
};

}  // namespace navisaz::testing
