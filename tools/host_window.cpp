/*
 * Implements HostWindow, a Win32 window of a class registered once per process. Its procedure is
 * installed after creation, so messages reach the object stored in the window's user data. Every
 * 500 ms a timer rebuilds Lines() from the host's active drawing, its busy state and its command
 * history. It compares them with shown_, which Paint fills, and repaints only on a difference.
 * Ctrl+S saves through the active document's SaveAs, and closing the window calls the host's quit
 * handler.
 */
#include "tools/host_window.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "contract/host_error.h"
#include "contract/names.h"

namespace navisaz {
namespace {

constexpr wchar_t ClassName[] = L"NavisazDrawingHost";
constexpr UINT_PTR RepaintTimer = 1;
constexpr int Margin = 8;
// Only the last 24 texts of model space and the last 6 history lines are listed.
constexpr std::size_t TextsShown = 24;
constexpr std::size_t HistoryShown = 6;

std::wstring Wide(std::u16string_view text) {
    // Each UTF-16 unit is copied as one wchar_t, which is 16 bits on Windows.
    return std::wstring(text.begin(), text.end());
}

void RegisterClassOnce() {
    // The static local runs the registration once. A failure is remembered, so every later
    // HostWindow throws as well.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        // The class procedure is the default one because Procedure needs this, which is stored
        // only after CreateWindowExW returns; messages sent during creation go to DefWindowProcW.
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = ClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered)
        throw HostError("the host's window class could not be registered");
}

}  // namespace

HostWindow::HostWindow(std::shared_ptr<sim::SimApplication> host, const std::u16string& title,
                       std::u16string saveAs)
    : host_(std::move(host)), saveAs_(std::move(saveAs)) {
    RegisterClassOnce();
    // Children are clipped: a client's window made a child of this one is not painted over. It is
    // as large as a CAD host's main window that a client places its windows in (the text edit
    // window sits at 833, 104 in it).
    window_ =
        CreateWindowExW(0, ClassName, Wide(title).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                        0, 1200, 820, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr)
        throw HostError("the host's window could not be made");
    // The user data is set before the procedure is installed, so Procedure never reads a null
    // self.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
    // A negative height asks GDI for a character height of 13 logical units, not a cell height.
    font_ = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                        L"Tahoma");
    // Calls from clients change the drawing between messages: what it shows is looked at now and
    // then, and drawn again when it changed.
    SetTimer(window_, RepaintTimer, 500, nullptr);
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
}

HostWindow::~HostWindow() {
    if (IsWindow(window_)) {
        // The default procedure goes back in first, so messages sent while the window is destroyed
        // never reach an object being destructed.
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
        DestroyWindow(window_);
    }
    if (font_ != nullptr)
        DeleteObject(font_);
}

LRESULT CALLBACK HostWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_PAINT:
            self->Paint();
            return 0;
        case WM_TIMER:
            self->RepaintWhenChanged();
            return 0;
        case WM_LBUTTONDOWN:
            // A click into the drawing gives it the keyboard back from a client's window.
            SetFocus(window);
            return 0;
        case WM_KEYDOWN:
            // The high bit of GetKeyState means Ctrl is held as S goes down.
            if (w == 'S' && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
                self->Save();
                return 0;
            }
            break;
        // Returning 0 without DefWindowProcW keeps the window from being destroyed here; with no
        // quit handler set, closing does nothing.
        case WM_CLOSE:
            // The user closing the host ends it, as Application.Quit does.
            if (self->host_->quit)
                self->host_->quit();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, w, l);
}

std::vector<std::u16string> HostWindow::Lines() const {
    std::vector<std::u16string> lines;
    const std::shared_ptr<sim::Drawing> drawing = host_->ActiveDrawing();
    std::vector<const sim::EntityData*> texts;
    std::size_t entities = 0;
    if (drawing) {
        for (const sim::EntityRef& e : drawing->modelSpace) {
            if (e->erased)
                continue;
            ++entities;
            if (e->kind == sim::EntityKind::Text || e->kind == sim::EntityKind::MText)
                texts.push_back(e.get());
        }
        lines.push_back(u"Drawing " + drawing->name + u": " + Widen(std::to_string(entities)) +
                        u" entities, " + Widen(std::to_string(texts.size())) + u" texts");
    }
    lines.push_back(host_->Busy() ? u"In a command of its own: calls are refused" : u"Ready");
    lines.emplace_back();
    // Example: with 30 texts, firstText is 6, so texts 6 to 29 are listed; with 24 or fewer, it is
    // 0.
    const std::size_t firstText = texts.size() > TextsShown ? texts.size() - TextsShown : 0;
    for (std::size_t i = firstText; i < texts.size(); ++i)
        lines.push_back(u"[" + texts[i]->style.str() + u"] " + texts[i]->text);
    lines.emplace_back();
    const auto& history = host_->history;
    const std::size_t firstLine = history.size() > HistoryShown ? history.size() - HistoryShown : 0;
    for (std::size_t i = firstLine; i < history.size(); ++i)
        lines.push_back(u"> " + history[i]);
    return lines;
}

void HostWindow::RepaintWhenChanged() {
    // Lines() is rebuilt on every tick; equal to what Paint last drew, nothing is redrawn.
    if (Lines() == shown_)
        return;
    // Its children, a client's windows among them, are drawn again over what it draws.
    RedrawWindow(window_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void HostWindow::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    HGDIOBJ oldFont = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int lineHeight = metrics.tmHeight + 2;
    int y = Margin;
    // shown_ is updated as it is drawn, and it is what the next timer tick compares against.
    shown_ = Lines();
    for (const std::u16string& text : shown_) {
        // An empty line is a half line's gap between the parts.
        if (text.empty()) {
            y += lineHeight / 2;
            continue;
        }
        const std::wstring wide = Wide(text);
        TextOutW(dc, Margin, y, wide.c_str(), static_cast<int>(wide.size()));
        y += lineHeight;
    }
    SelectObject(dc, oldFont);
    EndPaint(window_, &paint);
}

void HostWindow::Save() {
    // Without --save-as, Ctrl+S only prints a message to stderr.
    if (saveAs_.empty()) {
        std::cerr << "navisaz-host: no file to save to was given (--save-as)" << std::endl;
        return;
    }
    try {
        // Only a HostError is caught and reported; any other exception from SaveAs propagates.
        host_->ActiveDocument()->Invoke(u"SaveAs", CallKind::Method, {Variant(saveAs_)});
        std::cout << "saved " << Narrow(saveAs_) << std::endl;
    } catch (const HostError& error) {
        std::cerr << "navisaz-host: the drawing was not saved: " << error.what() << std::endl;
    }
}

}  // namespace navisaz
