#pragma once

// Drawings as DXF files for the substitute host. What the host models (its entities, the text
// styles, layers, line types and blocks, the header variables it uses) is read into a Drawing;
// everything else is kept as the file had it and written back unchanged, so a drawing opened and
// saved without edits is the same file.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dxf/dxf_error.h"
#include "dxf/file_bytes.h"
#include "sim/drawing.h"

namespace navisaz::dxf {

// The DXF versions read and written: R12 (AC1009) to R2018 (AC1032).
bool KnownVersion(const std::string& acadVersion);

// The system variable by which the host tells the code page of a drawing read from DXF, as read
// and, once saved, as written.
inline constexpr const char16_t* CodePageVariable = u"DWGCODEPAGE";

// A change to one of the file's own tags, for entities the host does not model (an attribute, an
// attribute definition): its value replaced, and tags added right after it. Every other byte of
// the file stays. Keyed by the tag's index in the file the drawing was read from. A save given
// none writes the changes the host's clients made to the drawing's attributes.
struct TagPatch {
    std::optional<std::string> value;
    std::vector<std::pair<int, std::string>> added;
};
using TagPatches = std::map<std::size_t, TagPatch>;

// What a reading models of the file's entities: every kind the host knows (the default), or only
// some (a tool that changes texts only need not model the geometry, which is then kept and
// written back as it was, as the kinds the host does not know are).
struct ReadOptions {
    std::optional<std::set<sim::EntityKind>> modelledKinds;
    // How the file's bytes, which what is not edited is written back from, are kept: a copy of
    // the system's own, mapped (the default: nothing another program does to the file reaches
    // it, and it costs the program little memory), the file itself mapped (for a drawing saved
    // soon after it is opened, as a batch conversion does; a save refuses to copy from a file
    // written meanwhile), or read into memory. See FileBytes.
    enum class FileAccess { Snapshot, Map, Read };
    FileAccess access = FileAccess::Snapshot;
};

// Reads DXF text into a drawing. Raises DxfError naming the line or the reason; nothing is
// half-read.
std::shared_ptr<sim::Drawing> ReadDxf(std::string bytes, const ReadOptions& options = {});
std::shared_ptr<sim::Drawing> ReadDxf(std::shared_ptr<const FileBytes> bytes,
                                      const ReadOptions& options = {});
// The code page of a drawing's strings ($DWGCODEPAGE) as read and as it is written. Before R2007
// strings are bytes of that page, a character it lacks written as \U+XXXX, and readers such as
// GDAL and ezdxf decode those escapes in multi-line texts only: a drawing whose changed or new
// strings hold characters its page lacks and the Arabic page (ANSI_1256) has is written in the
// Arabic page, every string of it re-encoded, unless keepCodePage says to keep the escapes. The
// page stays also where the Arabic page lacks characters the drawing's other strings hold in
// their own page (a German "ß", a Spanish "ñ"), which would otherwise become escapes in their
// turn. From R2007 on (UTF-8) and for a drawing already in ANSI_1256 nothing changes.
struct SavedCodePage {
    std::string read;     // "ANSI_1252"
    std::string written;  // "ANSI_1256", or read when it stays
    // Where the Arabic page was needed but the page stayed: the characters it lacks.
    std::u16string arabicLacks{};
    bool Changed() const { return read != written; }
};
SavedCodePage CodePageOnSave(const sim::Drawing& drawing, const TagPatches& patches = {},
                             bool keepCodePage = false);

// The drawing as DXF text, in the version it was read in and the code page CodePageOnSave gives:
// whole, or piece by piece (what did not change is handed over from the file read, without a
// copy).
std::string WriteDxf(const sim::Drawing& drawing, const TagPatches& patches = {},
                     bool keepCodePage = false);
void WriteDxf(const sim::Drawing& drawing, const std::function<void(std::string_view)>& take,
              const TagPatches& patches = {}, bool keepCodePage = false);

std::shared_ptr<sim::Drawing> OpenDxf(const std::filesystem::path& path,
                                      const ReadOptions& options = {});
// Writes a temporary file beside the target, flushes it and renames it over the target; the
// previous file is kept as "name.bak". A failed save leaves the old file as it was and raises
// DxfError saying why.
struct SaveOptions {
    bool keepBackup = true;   // the previous file as "name.bak"
    bool flushToDisk = true;  // the new file on the disk before it replaces the old one
    TagPatches patches{};
    bool keepCodePage = false;  // see CodePageOnSave
};
void SaveDxf(const sim::Drawing& drawing, const std::filesystem::path& path,
             const SaveOptions& options = {});

// The entities of the drawing, the host's and those of its file the host does not model (a
// polyline with its vertices, an insert with its attributes, each counted once).
std::size_t EntityCount(const sim::Drawing& drawing);

// The file a block insert by file name reads: the file itself, or for a ".dwg" path that does
// not exist, the ".dxf" of the same name beside it (no DWG reader is available here).
std::filesystem::path BlockDrawingFile(const std::filesystem::path& requested);

}  // namespace navisaz::dxf

namespace navisaz::sim {
class SimApplication;
}

namespace navisaz::dxf {

// Lets the host insert drawing files as blocks (the file, or the DXF beside a missing ".dwg") and
// open them as documents (Documents.Open, the file itself), read as DXF; a path written with
// backslashes is taken as the same path with slashes. A file that cannot be read fails the call
// as a host error.
void ReadDrawingFilesAsDxf(sim::SimApplication& host);
// Lets the host save its drawings as DXF files (Document.SaveAs).
void SaveDrawingsAsDxf(sim::SimApplication& host);

}  // namespace navisaz::dxf
