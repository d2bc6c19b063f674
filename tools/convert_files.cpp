/*
 * Expands the given files and folders into a list of drawings to convert, each paired with its
 * output path: the output mirrors the file's place relative to the folder where it was found,
 * under the output folder. A file named directly is taken whatever its extension. Folders are
 * walked recursively, taking only regular files with a listed extension and staying out of the
 * output folder. Files are keyed by their plain path, so a file reached twice is listed once. Each
 * file is then checked for an output already claimed or an output that would be the file itself,
 * and problems are collected as failures instead of stopping the listing.
 */
#include "tools/convert_files.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

#include "engine/file_path.h"

namespace navisaz {

namespace fs = std::filesystem;

namespace {

bool HasExtension(const fs::path& path, const std::vector<std::string>& extensions) {
    // path::extension keeps the leading dot, so the listed extensions match only if they are
    // lowercase and include the dot.
    std::string extension = PathToUtf8(path.extension());
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// The path made absolute and plain, for telling files and folders apart from one another.
fs::path Plain(const fs::path& path) {
    std::error_code error;
    fs::path plain = fs::weakly_canonical(path, error);
    // weakly_canonical resolves links and "." and ".." parts; when it fails, the absolute path
    // normalised lexically is used instead.
    return error ? fs::absolute(path, error).lexically_normal() : plain;
}

bool Inside(const fs::path& path, const fs::path& folder) {
    // Compares element by element: with folder /a/b, /a/b/c.dxf is inside, /a/bc/x.dxf is not
    // ("bc" differs from "b"), and /a/b itself counts as inside.
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

}  // namespace

DrawingListing ListDrawings(const std::vector<fs::path>& paths,
                            const std::optional<fs::path>& outputFolder,
                            const std::vector<std::string>& extensions) {
    DrawingListing listing;
    const std::optional<fs::path> skipped =
        outputFolder ? std::optional<fs::path>(Plain(*outputFolder)) : std::nullopt;
    std::map<fs::path, DrawingFile> found;  // by plain input path
    // emplace leaves an existing entry alone, so when a file is reached twice it keeps the output
    // from the first path that found it; a size that cannot be read becomes 0.
    const auto add = [&](const fs::path& file, const fs::path& relative) {
        std::error_code error;
        // Without an output folder the output path stays empty.
        DrawingFile drawing{file, outputFolder ? *outputFolder / relative : fs::path(), 0};
        drawing.size = fs::file_size(file, error);
        if (error)
            drawing.size = 0;
        found.emplace(Plain(file), drawing);
    };
    for (const fs::path& path : paths) {
        std::error_code error;
        // A status error leaves the status as not existing, so a path that cannot be examined is
        // reported as missing.
        const fs::file_status status = fs::status(path, error);
        if (!fs::exists(status)) {
            listing.failures.push_back({path, "no such file or folder"});
            continue;
        }
        if (!fs::is_directory(status)) {
            add(path, path.filename());
            continue;
        }
        // Folders that cannot be opened because of permissions are passed over instead of ending
        // the walk.
        fs::recursive_directory_iterator walk(path, fs::directory_options::skip_permission_denied,
                                              error);
        if (error) {
            listing.failures.push_back({path, "cannot read the folder: " + error.message()});
            continue;
        }
        // An error while advancing ends this folder's walk; it is reported after the loop, keeping
        // the files already found.
        for (; walk != fs::recursive_directory_iterator(); walk.increment(error)) {
            if (error)
                break;
            const fs::directory_entry& entry = *walk;
            std::error_code kindError;
            if (skipped && entry.is_directory(kindError) && Plain(entry.path()) == *skipped) {
                // Prevents the walk from entering the output folder, so earlier outputs are not
                // converted again.
                walk.disable_recursion_pending();
                continue;
            }
            // Also catches files under the output folder when the walk starts inside it, where the
            // output folder itself never appears as an entry.
            if (entry.is_regular_file(kindError) && HasExtension(entry.path(), extensions) &&
                !(skipped && Inside(Plain(entry.path()), *skipped))) {
                // The path relative to the walked folder keeps its subfolders in the output.
                add(entry.path(), entry.path().lexically_relative(path));
            }
        }
        if (error)
            listing.failures.push_back({path, "cannot read the whole folder: " + error.message()});
    }
    std::map<fs::path, fs::path> outputs;  // plain output → its input
    // The map is in plain-path order, so when two inputs share an output, the one that sorts first
    // keeps it and the other is reported.
    for (auto& [plain, drawing] : found) {
        if (outputFolder) {
            const fs::path output = Plain(drawing.output);
            if (const auto taken = outputs.find(output); taken != outputs.end()) {
                listing.failures.push_back(
                    {drawing.input, "its output " + PathToUtf8(drawing.output) +
                                        " is already the output of " + PathToUtf8(taken->second)});
                continue;
            }
            // Comparing plain paths also catches an output folder equal to the input's own folder.
            if (output == plain) {
                listing.failures.push_back(
                    {drawing.input, "its output would be the drawing itself (use --in-place)"});
                continue;
            }
            outputs.emplace(output, drawing.input);
        }
        // Without an output folder no checks apply and every found file is listed.
        listing.files.push_back(std::move(drawing));
    }
    return listing;
}

}  // namespace navisaz
