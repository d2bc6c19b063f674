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
    ~ScratchFolder() {
        // Read-only files and folders made writable first: Windows removes no read-only file.
        std::error_code error;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        for (std::filesystem::recursive_directory_iterator entry(path_, error), end;
             !error && entry != end; entry.increment(error)) {
            std::error_code ignored;
            std::filesystem::permissions(
                entry->path(), std::filesystem::perms::owner_all,
                std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow,
                ignored);
        }
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace navisaz::testing
