#include "dxf/dxf_file.h"

#include "dxf/dxf_source.h"
#include "dxf/group_codes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "contract/names.h"
#include "engine/file_path.h"

// Last: windows.h's macros rename API names the headers above may use.
#ifdef _WIN32
#include <windows.h>

#include <random>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace navisaz::dxf {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void SaveFailed(const fs::path& path, const std::string& why) {
    throw DxfError(0, "cannot save " + PathToUtf8(path) + ": " + why);
}

// Hands text on in pieces of 64 KB at least: a drawing's pieces are many and small (one for each
// entity written anew), and a system call for each costs more than a copy. The buffer has its
// room from the start and never grows past it; a piece as large is handed on as it is.
class CoalescedWrites {
  public:
    explicit CoalescedWrites(std::function<void(std::string_view)> write)
        : write_(std::move(write)) {
        buffer_.reserve(Size);
    }
    void Add(std::string_view piece) {
        if (buffer_.size() + piece.size() > Size)
            Flush();
        if (piece.size() >= Size)
            write_(piece);
        else
            buffer_.append(piece);
    }
    void Flush() {
        if (!buffer_.empty())
            write_(buffer_);
        buffer_.clear();
    }

  private:
    static constexpr std::size_t Size = 64 << 10;
    std::function<void(std::string_view)> write_;
    std::string buffer_;
};

// The drawing, written through write in large pieces.
void WriteDrawing(const sim::Drawing& drawing, const SaveOptions& options,
                  const std::function<void(std::string_view)>& write) {
    CoalescedWrites writes(write);
    WriteDxf(
        drawing, [&writes](std::string_view piece) { writes.Add(piece); }, options.patches,
        options.keepCodePage);
    writes.Flush();
}

// Writes the drawing to a new file beside target and flushes it to the disk (unless told not
// to); returns its path. Nothing is left behind when writing fails.
#ifdef _WIN32
fs::path WriteTemporary(const fs::path& target, const sim::Drawing& drawing,
                        const SaveOptions& options) {
    // A name no file has yet, made with the file (CREATE_NEW), as mkstemp makes one elsewhere.
    std::random_device random;
    fs::path temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD lastError = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && lastError == ERROR_FILE_EXISTS; ++attempt) {
        temporary = target.parent_path() / (u"." + target.filename().u16string() + u"." +
                                            fs::path(std::to_string(random())).u16string());
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        lastError = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    }
    const auto why = [](DWORD code) {
        return std::system_category().message(static_cast<int>(code));
    };
    if (file == INVALID_HANDLE_VALUE)
        SaveFailed(target, why(lastError));
    std::string failure;
    const auto write = [&](std::string_view text) {
        while (failure.empty() && !text.empty()) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
            DWORD written = 0;
            if (!WriteFile(file, text.data(), chunk, &written, nullptr)) {
                failure = why(GetLastError());
            }
            text.remove_prefix(written);
        }
    };
    try {
        WriteDrawing(drawing, options, write);
    } catch (...) {
        CloseHandle(file);
        DeleteFileW(temporary.c_str());
        throw;
    }
    if (failure.empty() && options.flushToDisk && !FlushFileBuffers(file))
        failure = why(GetLastError());
    if (!CloseHandle(file) && failure.empty())
        failure = why(GetLastError());
    if (!failure.empty()) {
        DeleteFileW(temporary.c_str());
        SaveFailed(target, failure);
    }
    return temporary;
}
#else
fs::path WriteTemporary(const fs::path& target, const sim::Drawing& drawing,
                        const SaveOptions& options) {
    std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        SaveFailed(target, std::strerror(errno));
    std::string failure;
    const auto write = [&](std::string_view text) {
        std::size_t written = 0;
        while (failure.empty() && written < text.size()) {
            const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
            if (n < 0 && errno != EINTR)
                failure = std::strerror(errno);
            if (n > 0)
                written += static_cast<std::size_t>(n);
        }
    };
    try {
        WriteDrawing(drawing, options, write);
    } catch (...) {
        ::close(fd);
        ::unlink(pattern.c_str());
        throw;
    }
    if (!failure.empty()) {
        ::close(fd);
        ::unlink(pattern.c_str());
        SaveFailed(target, failure);
    }
    // The saved file gets the permissions the old one had, or those of any new file.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The mask is read by setting it, so it is read once: two saves on two threads reading
        // it at the same time could leave the process with the mask 0.
        static const mode_t mask = [] {
            const mode_t read = ::umask(0);
            ::umask(read);
            return read;
        }();
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0 || (options.flushToDisk && ::fsync(fd) != 0) || ::close(fd) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(pattern.c_str());
        SaveFailed(target, why);
    }
    return pattern;
}
#endif

}  // namespace

std::size_t EntityCount(const sim::Drawing& drawing) {
    std::size_t count = drawing.modelSpace.size() + drawing.paperSpace.size();
    const auto source = sim::PreservedAs<FileSource>(drawing.preserved);
    if (!source)
        return count;
    for (const EntitySource& item : source->Entities()) {
        if (item.entity)
            continue;
        const Tag first = source->file[item.begin];
        const std::string_view type = TrimBlanks(first.value);
        if (first.code == group::Marker && type != "VERTEX" && type != "SEQEND" && type != "ATTRIB")
            ++count;
    }
    return count;
}

std::shared_ptr<sim::Drawing> OpenDxf(const fs::path& path, const ReadOptions& options) {
    using Access = ReadOptions::FileAccess;
    std::shared_ptr<const FileBytes> bytes = options.access == Access::Map ? FileBytes::Map(path)
                                             : options.access == Access::Read
                                                 ? FileBytes::Read(path)
                                                 : FileBytes::Snapshot(path);
    std::shared_ptr<sim::Drawing> drawing;
    try {
        drawing = ReadDxf(std::move(bytes), options);
    } catch (const DxfError& error) {
        throw DxfError(PathToUtf8(path.filename()), error.line(), error.reason());
    }
    drawing->path = path.u16string();
    drawing->name = path.filename().u16string();
    return drawing;
}

void SaveDxf(const sim::Drawing& drawing, const fs::path& requested, const SaveOptions& options) {
    std::error_code error;
    // A symbolic link stays one: the file it points to is the one saved.
    fs::path path = requested;
    if (fs::is_symlink(requested, error)) {
        path = fs::weakly_canonical(requested, error);
        if (error)
            SaveFailed(requested, "the link points nowhere it can be followed: " + error.message());
    }
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status))
        SaveFailed(requested, "it is a folder; a drawing is saved as a file");
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status))
            SaveFailed(requested, "it is not a regular file");
        // A read-only drawing is not replaced, as a CAD program would not replace it (not even
        // for a user whose rights would allow it).
        constexpr auto Writable =
            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        bool readOnly = (status.permissions() & Writable) == fs::perms::none;
#ifndef _WIN32
        readOnly = readOnly || ::access(path.c_str(), W_OK) != 0;
#endif
        if (readOnly)
            SaveFailed(requested, "the file is read-only");
    }
    const fs::path temporary = WriteTemporary(path, drawing, options);
    if (options.keepBackup && fs::exists(path, error)) {
        // The previous file is kept as name.bak; a drawing that is itself a .bak keeps it as
        // name.bak.bak.
        fs::path backup = path;
        if (backup.extension() == ".bak")
            backup += ".bak";
        else
            backup.replace_extension(".bak");
        CopyFileOver(path, backup, error);
        if (error) {
            fs::remove(temporary);
            SaveFailed(requested, "cannot keep the previous file as " +
                                      PathToUtf8(backup.filename()) + ": " + error.message());
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary);
        SaveFailed(requested, error.message());
    }
}

fs::path BlockDrawingFile(const fs::path& requested) {
    std::string extension = PathToUtf8(requested.extension());
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const fs::path resolved = ResolveCase(requested);
    std::error_code error;
    if (extension == ".dwg" && !fs::exists(resolved, error)) {
        fs::path dxf = requested;
        dxf.replace_extension(".dxf");
        return ResolveCase(dxf);
    }
    return resolved;
}

}  // namespace navisaz::dxf

#include "contract/host_error.h"
#include "sim/sim_application.h"

namespace navisaz::dxf {

void ReadDrawingFilesAsDxf(sim::SimApplication& host) {
    // The reader of one file: as given, or for an insert the DXF beside a missing ".dwg".
    const auto reader = [](bool asBlock) {
        return [asBlock](const std::u16string& path) {
            std::u16string portable = path;
#ifndef _WIN32
            std::replace(portable.begin(), portable.end(), u'\\', u'/');
#endif
            const fs::path file(portable);
            try {
                return OpenDxf(asBlock ? BlockDrawingFile(file) : file);
            } catch (const DxfError& error) {
                throw HostError(error.what());
            }
        };
    };
    host.drawingFileReader = reader(true);
    host.documentReader = reader(false);
}

void SaveDrawingsAsDxf(sim::SimApplication& host) {
    host.drawingFileWriter = [](sim::Drawing& drawing, const std::u16string& path) {
        try {
            SaveDxf(drawing, fs::path(path));
            if (sim::PreservedAs<FileSource>(drawing.preserved))
                drawing.SetVariable(CodePageVariable,
                                    Variant(Widen(CodePageOnSave(drawing).written)));
        } catch (const DxfError& error) {
            throw HostError(error.what());
        }
    };
}

}  // namespace navisaz::dxf
