#pragma once

// The command line as UTF-8, as the tools read their arguments. Linux hands main() the bytes the
// user typed; Windows hands it the arguments in the ANSI code page, where a Persian file name may
// not survive, so there they are taken from the UTF-16 command line instead.

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace navisaz {

class Utf8Arguments {
  public:
    Utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
        int count = 0;
        if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
            for (int i = 0; i < count; ++i) {
                const int size =
                    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
                std::string utf8(size > 0 ? size - 1 : 0, '\0');
                if (size > 1)
                    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, utf8.data(), size, nullptr,
                                        nullptr);
                strings_.push_back(std::move(utf8));
            }
            LocalFree(wide);
        }
#endif
        if (strings_.empty()) {
            for (int i = 0; i < argc; ++i)
                strings_.emplace_back(argv[i]);
        }
        for (const std::string& s : strings_)
            pointers_.push_back(s.c_str());
        pointers_.push_back(nullptr);
    }

    int argc() const {
        return static_cast<int>(strings_.size());
    }
    const char* const* argv() const {
        return pointers_.data();
    }

  private:
    std::vector<std::string> strings_;
    std::vector<const char*> pointers_;
};

}  // namespace navisaz
