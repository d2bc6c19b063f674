#pragma once

// The bytes of a file read whole: held in the program's memory, or mapped from the file so that
// a large drawing costs memory for what is made of it and not for a copy of its bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace navisaz::dxf {

class FileBytes {
  public:
    // Bytes already in memory.
    static std::shared_ptr<const FileBytes> Held(std::string bytes);
    // The file read into memory. Raises DxfError when it cannot be read.
    static std::shared_ptr<const FileBytes> Read(const std::filesystem::path& path);
    // The file mapped read-only. Its pages come in as they are read and can be handed back to the
    // system's file cache once read (Release). Another program that changes the file in place
    // meanwhile changes these bytes too, so a mapping is for work that ends soon after it starts
    // (open, convert, save), and Check says before the bytes are used again whether the file is
    // still as it was mapped. Where mapping is not available (Windows, where a mapped file could
    // not be replaced by its saved version either, and empty files), the file is read.
    static std::shared_ptr<const FileBytes> Map(const std::filesystem::path& path);
    // A copy of the file made by the system into a file of the program's own that has no name
    // (beside the file, or in the temporary folder), mapped as above. Nothing another program
    // does to the file afterwards reaches the copy, so it is for a drawing a user keeps open;
    // its pages live in the system's file cache and on the disk, not in the program's memory.
    // Where no such file can be made (Windows, a file system without them, a full disk), the
    // file is read.
    static std::shared_ptr<const FileBytes> Snapshot(const std::filesystem::path& path);

    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    std::string_view View() const { return {data_, size_}; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool Mapped() const { return mapping_ != nullptr; }

    // The bytes in [begin, end) are not needed for now: a mapped file's whole pages among them
    // leave the program's memory (a later read brings them back from the file cache). Held bytes,
    // and the pages of a file of a few megabytes, stay as they are.
    void Release(std::size_t begin, std::size_t end) const;
    // Raises DxfError when a mapped file was written since it was mapped (a file replaced by a
    // new one under its name leaves the mapped one as it was); held bytes and a snapshot are
    // always as read.
    void Check() const;

  private:
    // What changes when a file is written: its size and the time of its last change.
    struct Identity {
        std::uint64_t size = 0;
        std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
        bool operator==(const Identity&) const = default;
    };
    FileBytes() = default;
    // The first size bytes of the file open as fd, mapped; nullptr where it cannot be.
    static std::shared_ptr<FileBytes> Mapping(int fd, std::size_t size);

    std::string held_;
    void* mapping_ = nullptr;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::filesystem::path path_;
    int descriptor_ = -1;  // of the mapped file, to check it; -1 for a snapshot
    Identity identity_{};
};

// Hands a mapped file's pages back behind a pass that reads it from start to end, a step of a
// quarter of a megabyte at a time, so that the pass holds little of the file at once.
class ReleaseBehind {
  public:
    explicit ReleaseBehind(const FileBytes* bytes = nullptr) : bytes_(bytes) {}
    const FileBytes* File() const { return bytes_; }
    void Reached(std::size_t offset) {
        if (bytes_ && offset >= released_ + Step) {
            bytes_->Release(released_, offset);
            released_ = offset;
        }
    }

  private:
    static constexpr std::size_t Step = std::size_t{256} << 10;
    const FileBytes* bytes_;
    std::size_t released_ = 0;
};

}  // namespace navisaz::dxf
