/*
 * Finds the program's support files under the install folder and copies them into the host's first
 * support folder. SupportFile appends a backslash-written relative path to the run path, turns it
 * into this system's separators and passes it through ResolveCase; SupportFolderFiles lists
 * matching regular files of such a folder; SupportTargetFolder and CopyUnlessPresent choose the
 * host folder and copy into it without overwriting.
 */
#include "commands/support_files.h"

#include <algorithm>

#include "contract/names.h"
#include "engine/file_path.h"
#include "support/run_path.h"

namespace navisaz {

namespace fs = std::filesystem;

namespace {

// Windows paths as this system writes them.
std::u16string NativeSeparators(std::u16string path) {
#ifndef _WIN32
    // Off Windows a backslash is an ordinary name character, so each one becomes a '/'; on Windows
    // the path is returned unchanged.
    std::replace(path.begin(), path.end(), u'\\', u'/');
#endif
    return path;
}

bool HasExtension(const fs::path& file, const std::string& extension) {
    if (extension.empty())
        return true;  // "*.*": every entry
    // Only the file's extension is lowered ("FONT.SHX" gives ".shx"), so the caller's extension
    // must be lower case with its dot to match.
    std::string own = PathToUtf8(file.extension());
    std::transform(own.begin(), own.end(), own.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return own == extension;
}

}  // namespace

fs::path SupportFile(Platform& platform, const std::u16string& relative) {
    return ResolveCase(fs::path(NativeSeparators(ReadRunPath(platform) + relative)));
}

std::vector<fs::path> SupportFolderFiles(Platform& platform, const std::u16string& folder,
                                         const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code error;
    // The error-code overload makes a missing folder end the loop at once instead of throwing.
    for (const auto& entry : fs::directory_iterator(SupportFile(platform, folder), error)) {
        if (entry.is_regular_file(error) && HasExtension(entry.path(), extension)) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting gives name order.
    std::sort(files.begin(), files.end());
    return files;
}

fs::path SupportTargetFolder(tacad& adapter) {
    const std::u16string searchPath = adapter.AcadPrefs->Files()->SupportPath();
    // With no ';' find gives npos and substr takes the whole path; an empty search path yields an
    // empty folder.
    return fs::path(NativeSeparators(searchPath.substr(0, searchPath.find(u';'))));
}

bool CopyUnlessPresent(const fs::path& source, const fs::path& folder, const std::string& name) {
    // A host with no support path names no folder: nothing is strewn into the working folder.
    if (folder.empty())
        return false;
    std::error_code error;
    const fs::path target = folder / name;
    // An existing file counts as success and is never overwritten.
    if (fs::exists(target, error))
        return true;
    // Failure shows in the result and the error code, never as an exception.
    return fs::copy_file(source, target, error) && !error;
}

}  // namespace navisaz
