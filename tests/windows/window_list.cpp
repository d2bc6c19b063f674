// Lists every window the window system knows, top-level windows and their children, one JSON
// object a line: its handle, its parent and top-level ancestor, its process, class, title, whether
// it is visible and its rectangle on the screen. The end-to-end tests under wine ask it where the
// program's windows are and whose children they are, as the window system answers it.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

unsigned long long Value(HWND window) {
    return static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window));
}

void Print(HWND window) {
    wchar_t title[512] = {};
    wchar_t windowClass[256] = {};
    GetWindowTextW(window, title, 512);
    GetClassNameW(window, windowClass, 256);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    RECT r{};
    GetWindowRect(window, &r);
    // The client area on the screen, where a window's own controls are laid out.
    RECT c{};
    GetClientRect(window, &c);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::printf(
        "{\"handle\": %llu, \"parent\": %llu, \"root\": %llu, \"process\": %lu, \"class\": %s, "
        "\"title\": %s, \"visible\": %s, \"rect\": [%ld, %ld, %ld, %ld], "
        "\"client\": [%ld, %ld, %ld, %ld]}\n",
        Value(window), Value(GetAncestor(window, GA_PARENT)), Value(GetAncestor(window, GA_ROOT)),
        static_cast<unsigned long>(process), JsonString(Utf8(windowClass)).c_str(),
        JsonString(Utf8(title)).c_str(), IsWindowVisible(window) ? "true" : "false", r.left, r.top,
        r.right, r.bottom, origin.x, origin.y, origin.x + c.right, origin.y + c.bottom);
}

BOOL CALLBACK EachChild(HWND window, LPARAM) {
    Print(window);
    return TRUE;
}

BOOL CALLBACK EachTopLevel(HWND window, LPARAM) {
    Print(window);
    // Every descendant, however deep.
    EnumChildWindows(window, EachChild, 0);
    return TRUE;
}

}  // namespace

int main() {
    std::printf("{\"desktop\": %llu}\n", Value(GetDesktopWindow()));
    EnumWindows(EachTopLevel, 0);
    return 0;
}
