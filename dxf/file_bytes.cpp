#include "dxf/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "contract/names.h"
#include "dxf/dxf_error.h"
#include "engine/file_path.h"
#include "support/shown_texts.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace navisaz::dxf {

namespace fs = std::filesystem;

namespace {

// Said so that the windows can show it in the user's language: a missing file plainly, a folder
// as such, any other failure in the system's words.
[[noreturn]] void CannotOpen(const fs::path& path, int error) {
    const std::u16string name = Widen(PathToUtf8(path));
    if (error == ENOENT)
        throw DxfError(0, Narrow(shown::Fill(shown::NoSuchFile, {name})));
    const std::string why = error == EISDIR ? shown::IsAFolder : std::strerror(error);
    throw DxfError(0, Narrow(shown::Fill(shown::CannotOpenFile, {name, Widen(why)})));
}

}  // namespace

std::shared_ptr<const FileBytes> FileBytes::Held(std::string bytes) {
    std::shared_ptr<FileBytes> file(new FileBytes);
    file->held_ = std::move(bytes);
    file->data_ = file->held_.data();
    file->size_ = file->held_.size();
    return file;
}

std::shared_ptr<const FileBytes> FileBytes::Read(const fs::path& path) {
    // A folder first: Linux opens one as a stream that reads nothing, Windows refuses to open it.
    std::error_code noSize;
    if (fs::is_directory(path, noSize))
        CannotOpen(path, EISDIR);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        CannotOpen(path, errno);
    // Read in one piece, into a string of the file's size: no second copy of a large file.
    std::string bytes;
    if (const auto size = fs::file_size(path, noSize); !noSize)
        bytes.resize(size);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (file.peek() != std::char_traits<char>::eof()) {  // the file grew meanwhile
        std::stringstream rest;
        rest << file.rdbuf();
        bytes += rest.str();
    }
    return Held(std::move(bytes));
}

#ifdef _WIN32

std::shared_ptr<const FileBytes> FileBytes::Map(const fs::path& path) {
    return Read(path);
}

std::shared_ptr<const FileBytes> FileBytes::Snapshot(const fs::path& path) {
    return Read(path);
}

FileBytes::~FileBytes() = default;

void FileBytes::Release(std::size_t, std::size_t) const {}

void FileBytes::Check() const {}

#else

namespace {

template <typename Identity>
Identity IdentityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec),
            static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

// The file opened for reading, or DxfError saying why not.
int OpenToRead(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        std::error_code folder;
        CannotOpen(path, fs::is_directory(path, folder) ? EISDIR : error);
    }
    return fd;
}

// The size of a regular file; 0 for anything else (a folder, a pipe).
std::size_t MappableSize(const struct stat& status) {
    return S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 0;
}

// A file of the program's own without a name, beside the file or in the temporary folder, with a
// copy of the first size bytes of source; -1 where none can be made.
int NamelessCopy(const fs::path& path, int source, std::size_t size) {
    std::error_code noFolder;
    for (const fs::path& folder : {path.parent_path(), fs::temp_directory_path(noFolder)}) {
        const int copy = ::open(folder.empty() ? "." : folder.c_str(),
                                O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (copy < 0)
            continue;
        // The system copies (or, where the file system can, shares the file's blocks).
        std::size_t copied = 0;
        off_t from = 0, to = 0;
        while (copied < size) {
            const ssize_t n = ::copy_file_range(source, &from, copy, &to, size - copied, 0);
            if (n == 0 || (n < 0 && errno != EINTR))
                break;
            if (n > 0)
                copied += static_cast<std::size_t>(n);
        }
        if (copied == size)
            return copy;
        ::close(copy);  // a full disk, or a file that shrank meanwhile: try the next, or read it
    }
    return -1;
}

}  // namespace

std::shared_ptr<const FileBytes> FileBytes::Map(const fs::path& path) {
    const int fd = OpenToRead(path);
    struct stat status {};
    const std::size_t size = ::fstat(fd, &status) == 0 ? MappableSize(status) : 0;
    std::shared_ptr<FileBytes> file = size > 0 ? Mapping(fd, size) : nullptr;
    if (!file) {
        ::close(fd);
        return Read(path);  // an empty file, or one that cannot be mapped: read as such
    }
    file->path_ = path;
    file->descriptor_ = fd;  // kept to ask the mapped file itself whether it changed
    file->identity_ = IdentityOf<Identity>(status);
    return file;
}

std::shared_ptr<const FileBytes> FileBytes::Snapshot(const fs::path& path) {
    const int fd = OpenToRead(path);
    struct stat status {};
    const std::size_t size = ::fstat(fd, &status) == 0 ? MappableSize(status) : 0;
    const int copy = size > 0 ? NamelessCopy(path, fd, size) : -1;
    ::close(fd);
    std::shared_ptr<FileBytes> file = copy >= 0 ? Mapping(copy, size) : nullptr;
    if (copy >= 0)
        ::close(copy);  // the mapping keeps the nameless file, which goes with the mapping
    return file ? file : Read(path);
}

std::shared_ptr<FileBytes> FileBytes::Mapping(int fd, std::size_t size) {
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapping == MAP_FAILED)
        return nullptr;
    // Mapped in pages of the smallest size, not in the large pieces the file cache may hold the
    // file in: a page handed back is then as little as can be, and so is what is mapped at once.
    ::madvise(mapping, size, MADV_NOHUGEPAGE);
    std::shared_ptr<FileBytes> file(new FileBytes);
    file->mapping_ = mapping;
    file->data_ = static_cast<const char*>(mapping);
    file->size_ = size;
    return file;
}

FileBytes::~FileBytes() {
    if (mapping_)
        ::munmap(mapping_, size_);
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void FileBytes::Release(std::size_t begin, std::size_t end) const {
    // A small file stays whole while it is worked on: bringing its pages in again after each
    // pass would cost more time than the little memory it saves.
    constexpr std::size_t SmallFile = std::size_t{4} << 20;
    if (!mapping_ || size_ < SmallFile)
        return;
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t first = (begin + page - 1) / page * page;
    const std::size_t last = std::min(end, size_) / page * page;
    if (last > first)
        ::madvise(static_cast<char*>(mapping_) + first, last - first, MADV_DONTNEED);
}

void FileBytes::Check() const {
    if (descriptor_ < 0)
        return;
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0 || !(IdentityOf<Identity>(status) == identity_)) {
        throw DxfError(0, PathToUtf8(path_) +
                              " was changed by another program after it was opened, so what "
                              "was not edited can no longer be copied from it");
    }
}

#endif

}  // namespace navisaz::dxf
