#pragma once

// The desktop's services through Qt: message boxes titled "Navisaz", the error window, the
// clipboard, the settings store, the shell, window order and the user's number format. What
// depends on the desktop's system is in qt_platform_windows.cpp (the Windows API) and
// qt_platform_x11.cpp (Linux and its X11 desktop).

#include <QPointer>
#include <QWidget>
#include <functional>

#include "support/platform.h"

class QMessageBox;

namespace navisaz {

// The program's boxes are at least this wide, so that the window manager has room for the
// program's name in the title bar: a short message made a box whose caption was cut to nothing.
inline constexpr int MessageBoxMinimumWidth = 300;
void KeepRoomForTheTitle(QMessageBox& box);

class QtPlatform : public Platform {
  public:
    // The program's own main window, for window order and as the parent of its dialogs.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }
    // Where texts at the pointer are shown (the drawing window of the program's own host).
    using TextsShower = std::function<void(const std::vector<PlacedText>&)>;
    void SetTextsShower(TextsShower shower) { textsShower_ = std::move(shower); }
    // The user closed the main window and the program is ending: a command still unwinding (from
    // a pick the closing cancelled) shows nothing more.
    void EndProgram() { ending_ = true; }

    void ShowMessage(const std::u16string& text) override;
    void ShowErrorWindow(int code) override;
    void ShowError(const std::u16string& message) override;
    void BringWindowToTop(std::int64_t windowHandle) override;
    void BringOwnWindowToTop() override;
    void SetWindowParent(const std::u16string& window, std::int64_t parentHandle, int left,
                         int top) override;
    void SetClipboardText(const std::u16string& text) override;
    std::u16string ClipboardText() override;
    std::u16string ReadSetting(const std::u16string& key, const std::u16string& value) override;
    void WriteSetting(const std::u16string& key, const std::u16string& value,
                      const std::u16string& data) override;
    std::u16string ProgramFolder() override;
    bool ShellOpen(const std::u16string& path, const std::u16string& workingFolder) override;
    std::u16string WindowsFolder() override;
    void LoadKeyboardLayout(const std::u16string& layoutId) override;
    char16_t DecimalSeparator() override;
    CodePage SystemCodePage() override { return CodePage::Windows1256; }
    void ShowTextsAtPointer(const std::vector<PlacedText>& texts) override {
        if (textsShower_)
            textsShower_(texts);
    }
#ifndef _WIN32
    // Through xdg-open, whose exit status tells whether anything opened the file.
    void ShellOpenOr(const std::u16string& path, const std::u16string& workingFolder,
                     const std::function<void()>& failed) override;
#endif

  private:
    // Whether a native window handle was made by this process, alive or not: a window of
    // another program is wrapped to take the program's windows in; one of ours that is gone never.
    static bool IsHandleOfThisProcess(WId handle);

    QPointer<QWidget> mainWindow_;
    TextsShower textsShower_;
    bool ending_ = false;
};

}  // namespace navisaz
