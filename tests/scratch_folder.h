#pragma once

// A folder of its own for one test, removed with everything in it afterwards (also when a test
// made it read-only).

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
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
        fs::permissions(entry->path(), fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add, ignored);
    }
    fs::remove_all(folder, error);
}

class ScratchFolder {
  public:
    ScratchFolder() {
        // The process id and the clock: wine hands out the same few process ids run after run.
        static std::atomic<int> made{0};
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("navisaz-test-" + std::to_string(ProcessId()) + "-" +
                 std::to_string(now % 1000000007) + "-" + std::to_string(++made));
        RemoveEverything(path_);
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
