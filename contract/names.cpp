#include "contract/names.h"

#include <filesystem>

#include "engine/file_path.h"
#include "engine/utf8.h"

namespace navisaz {

std::u16string FoldCase(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) {
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - u'a' + u'A');
        }
    }
    return folded;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'a' && x <= u'z')
            x = static_cast<char16_t>(x - 32);
        if (y >= u'a' && y <= u'z')
            y = static_cast<char16_t>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

std::string Narrow(std::u16string_view text) {
    return EncodeUtf8(text);
}

std::u16string Widen(std::string_view utf8) {
    // A sequence that is not UTF-8 (bytes of a file in another code page) becomes U+FFFD and the
    // rest follows: cut off there, "LINE\xD3ADS" would read as "LINE".
    std::u16string wide;
    for (;;) {
        const Utf8Decoded decoded = DecodeUtf8(utf8);
        wide += decoded.text;
        if (decoded.valid)
            return wide;
        wide += u'\uFFFD';
        utf8.remove_prefix(decoded.errorOffset + 1);
    }
}

// The path as given, or with each missing component replaced by an entry of its folder that
// differs only in case: support paths are written for a system that ignores case
// ("CADSupport\fonts" and "CADSupport\Fonts" are one folder there).
std::filesystem::path ResolveCase(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::exists(path, error))
        return path;
    std::filesystem::path resolved = path.root_path();
    for (const std::filesystem::path& part : path.relative_path()) {
        std::filesystem::path next = resolved / part;
        if (!std::filesystem::exists(next, error)) {
            for (const auto& entry :
                 std::filesystem::directory_iterator(resolved.empty() ? "." : resolved, error)) {
                if (SameName(Widen(PathToUtf8(entry.path().filename())), Widen(PathToUtf8(part)))) {
                    next = entry.path();
                    break;
                }
            }
        }
        resolved = next;
    }
    return resolved;
}

}  // namespace navisaz
