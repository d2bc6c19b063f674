#pragma once

// A folder of its own for one test, removed with everything in it afterwards (also when a test
// made it read-only).

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <filesystem>
#include <string>

namespace navisaz::testing {

inline int ProcessId() {
#ifdef _WIN32
    return _getpid();
#else
    return ::getpid();
#endif
}

// Removes a folder and everything in it, read-only files and folders too (Windows refuses to
// remove a read-only file).
inline void RemoveEverything(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    for (auto entry = fs::recursive_directory_iterator(folder, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        std::error_code ignored;
        fs::permissions(entry->path(), fs::perms::owner_all,
                        fs::perm_options::add | fs::perm_options::nofollow, ignored);
    }
    fs::remove_all(folder, error);
}

class ScratchFolder {
  public:
    // A folder no one has: process ids come round again (under wine, each program's first one is
    // the same), and a folder an earlier run could not remove is passed by, not reused.
    ScratchFolder() {
        static std::atomic<int> made{0};
        const std::string stem = "navisaz-test-" + std::to_string(ProcessId()) + "-";
        std::error_code error;
        do {
            path_ = std::filesystem::temp_directory_path() / (stem + std::to_string(++made));
        } while (std::filesystem::exists(path_, error));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { RemoveEverything(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace navisaz::testing
