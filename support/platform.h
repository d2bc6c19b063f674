#pragma once

// The services of the user's desktop the program needs: message boxes, the error window, window
// order, the clipboard, the install-folder setting, the shell, the user's settings. The desktop
// application implements it with Qt; tests and the headless runner use a recording fake.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/codepage.h"

namespace navisaz {

// A text a command is about to write, placed relative to the point the user is picking.
struct PlacedText {
    std::u16string text;  // as the host takes it (glyph codes for the Naskh styles)
    double dx = 0;
    double dy = 0;
    double height = 1;
    std::u16string style;  // empty: the drawing's current style

    bool operator==(const PlacedText&) const = default;
};

class Platform {
  public:
    virtual ~Platform() = default;

    // A modal message box with an OK button and the caption "Navisaz"; returns when closed.
    virtual void ShowMessage(const std::u16string& text) = 0;
    // The modal error window showing the picture for an error code.
    virtual void ShowErrorWindow(int code) = 0;
    // The default error display for a failure no command handled: its message in a message box.
    virtual void ShowError(const std::u16string& message) = 0;

    // Window order and placement.
    virtual void BringWindowToTop(std::int64_t windowHandle) = 0;
    virtual void BringOwnWindowToTop() = 0;
    // Makes one of the program's windows a child of a foreign window at a position.
    virtual void SetWindowParent(const std::u16string& window, std::int64_t parentHandle, int left,
                                 int top) = 0;

    virtual void SetClipboardText(const std::u16string& text) = 0;
    virtual std::u16string ClipboardText() = 0;

    // Per-user settings: a string value under a key (the install folder: key "Navisaz", value
    // "RUNPATH"). Reading a missing value gives the empty text; writing may fail silently.
    virtual std::u16string ReadSetting(const std::u16string& key, const std::u16string& value) = 0;
    virtual void WriteSetting(const std::u16string& key, const std::u16string& value,
                              const std::u16string& data) = 0;
    // The folder of the running program's file.
    virtual std::u16string ProgramFolder() = 0;

    // Opens a file or address with the shell's "open" action, in a working folder (empty: any);
    // false when nothing opened it.
    virtual bool ShellOpen(const std::u16string& path, const std::u16string& workingFolder) = 0;
    // Opens as ShellOpen does, and runs failed when nothing opened it: at once, or later, once
    // the desktop has said so (a desktop may hand the file on to a program that fails).
    virtual void ShellOpenOr(const std::u16string& path, const std::u16string& workingFolder,
                             const std::function<void()>& failed) {
        if (!ShellOpen(path, workingFolder))
            failed();
    }
    // The system's own folder ("Windows folder"), whose Fonts subfolder takes TrueType fonts.
    virtual std::u16string WindowsFolder() = 0;
    // Asks for a keyboard layout by its identifier (a no-op where the platform has none).
    virtual void LoadKeyboardLayout(const std::u16string& layoutId) = 0;

    // The user's decimal separator, for numbers in macros and labels.
    virtual char16_t DecimalSeparator() = 0;
    // The code page that widens 8-bit text (glyph codes) to the host's UTF-16.
    virtual CodePage SystemCodePage() = 0;

    // While the user picks where texts go, the texts shown at the pointer, where the desktop can
    // show them (the drawing window of the program's own host; a host in another program shows
    // only its own cursor). An empty list ends the showing.
    virtual void ShowTextsAtPointer(const std::vector<PlacedText>& texts) { (void)texts; }
};

// Shows texts at the pointer for as long as it lives.
class TextsAtPointer {
  public:
    TextsAtPointer(Platform& platform, const std::vector<PlacedText>& texts) : platform_(platform) {
        platform_.ShowTextsAtPointer(texts);
    }
    ~TextsAtPointer() { platform_.ShowTextsAtPointer({}); }
    TextsAtPointer(const TextsAtPointer&) = delete;
    TextsAtPointer& operator=(const TextsAtPointer&) = delete;

  private:
    Platform& platform_;
};

}  // namespace navisaz
