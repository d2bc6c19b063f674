#pragma once

// The main window of our automation server: a plain top-level window of the host's own. Its
// handle is what the host reports as its main window's, so a client can make its own windows
// children of it, as it does with a CAD host's main window. It shows the active drawing's texts
// and the last lines of the command line; Ctrl+S saves the drawing through Document.SaveAs, and
// closing it ends the host.

#include <memory>
#include <string>
#include <vector>

#include "sim/sim_application.h"

// Last: its macros rename some names the headers above may use.
#include <windows.h>

namespace navisaz {

class HostWindow {
  public:
    // saveAs: where Ctrl+S saves the active drawing; empty, and the host cannot save.
    HostWindow(std::shared_ptr<sim::SimApplication> host, const std::u16string& title,
               std::u16string saveAs);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND Handle() const { return window_; }

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    // What the window shows, line by line; an empty line is a gap.
    std::vector<std::u16string> Lines() const;
    void RepaintWhenChanged();
    void Paint();
    void Save();

    std::shared_ptr<sim::SimApplication> host_;
    std::u16string saveAs_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    std::vector<std::u16string> shown_;
};

}  // namespace navisaz
