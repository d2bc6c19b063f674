/*
 * Converts between UTF-8 names and filesystem paths, and copies one file over another, with one
 * implementation for Windows and one for other systems, chosen at compile time.
 */
#include "engine/file_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace navisaz {

#ifdef _WIN32

std::filesystem::path PathFromUtf8(std::string_view name) {
    // Reinterpreting the bytes as char8_t makes path read them as UTF-8 rather than in the narrow
    // code page.
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

std::string PathToUtf8(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

bool CopyFileOver(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::error_code& error) {
    // FALSE as the last argument lets CopyFileW replace an existing target; on failure, the code
    // from GetLastError becomes a system_category error.
    if (CopyFileW(from.c_str(), to.c_str(), FALSE)) {
        error.clear();
        return true;
    }
    error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
    return false;
}

#else

std::filesystem::path PathFromUtf8(std::string_view name) {
    return std::filesystem::path(name);
}

std::string PathToUtf8(const std::filesystem::path& path) {
    return path.string();
}

bool CopyFileOver(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::error_code& error) {
    return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing,
                                      error);
}

#endif

}  // namespace navisaz
