// The desktop's services on Windows, through the Windows API: the registry under
// HKEY_CURRENT_USER, the shell's "open" action, the Windows folder, keyboard layouts, the user's
// locale and the order of the windows of other programs.

#include <QCoreApplication>
#include <QDir>
#include <QWidget>
#include <array>

#include "shell/qt_platform.h"

// Last: windows.h renames some names the headers above use.
#include <windows.h>
// The shell's part needs windows.h before it.
#include <shellapi.h>
// The Platform member of that name is ours; the system's function is called by its wide name.
#undef LoadKeyboardLayout

namespace navisaz {

namespace {

const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string FromWide(const wchar_t* text, std::size_t length) {
    return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

HWND WindowOf(std::int64_t handle) {
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(handle));
}

}  // namespace

// A window of this process, or one that is gone (whose handle may be reused by anyone).
bool QtPlatform::IsHandleOfThisProcess(WId handle) {
    const HWND window = reinterpret_cast<HWND>(handle);
    if (!::IsWindow(window))
        return true;
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    return process == ::GetCurrentProcessId();
}

void QtPlatform::BringWindowToTop(std::int64_t windowHandle) {
    ::BringWindowToTop(WindowOf(windowHandle));
}

// Settings are string values under a key of HKEY_CURRENT_USER (the install folder:
// HKEY_CURRENT_USER\Navisaz, value RUNPATH).
std::u16string QtPlatform::ReadSetting(const std::u16string& key, const std::u16string& value) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, Wide(key), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return {};
    std::u16string data;
    DWORD bytes = 0;
    if (::RegGetValueW(opened, nullptr, Wide(value), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) ==
            ERROR_SUCCESS &&
        bytes >= sizeof(wchar_t)) {
        std::wstring buffer(bytes / sizeof(wchar_t), L'\0');
        if (::RegGetValueW(opened, nullptr, Wide(value), RRF_RT_REG_SZ, nullptr, buffer.data(),
                           &bytes) == ERROR_SUCCESS)
            data = FromWide(buffer.c_str(), wcslen(buffer.c_str()));
    }
    ::RegCloseKey(opened);
    return data;
}

void QtPlatform::WriteSetting(const std::u16string& key, const std::u16string& value,
                              const std::u16string& data) {
    HKEY opened = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, Wide(key), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_WRITE, nullptr, &opened, nullptr) != ERROR_SUCCESS)
        return;
    ::RegSetValueExW(opened, Wide(value), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                     static_cast<DWORD>((data.size() + 1) * sizeof(char16_t)));
    ::RegCloseKey(opened);
}

std::u16string QtPlatform::ProgramFolder() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdU16String();
}

bool QtPlatform::ShellOpen(const std::u16string& path, const std::u16string& workingFolder) {
    const HWND owner = mainWindow_ ? reinterpret_cast<HWND>(mainWindow_->winId()) : nullptr;
    const HINSTANCE result =
        ::ShellExecuteW(owner, L"open", Wide(path), L"",
                        workingFolder.empty() ? nullptr : Wide(workingFolder), SW_SHOW);
    // Above 32 is success; below, the reason it failed.
    return reinterpret_cast<std::intptr_t>(result) > 32;
}

std::u16string QtPlatform::WindowsFolder() {
    std::array<wchar_t, MAX_PATH + 1> folder{};
    const UINT length = ::GetWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (length == 0 || length >= folder.size())
        return {};
    return FromWide(folder.data(), length);
}

void QtPlatform::LoadKeyboardLayout(const std::u16string& layoutId) {
    ::LoadKeyboardLayoutW(Wide(layoutId), KLF_ACTIVATE);
}

char16_t QtPlatform::DecimalSeparator() {
    std::array<wchar_t, 8> separator{};
    if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator.data(),
                          static_cast<int>(separator.size())) < 2)
        return u'.';
    return static_cast<char16_t>(separator[0]);
}

}  // namespace navisaz
