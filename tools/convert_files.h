#pragma once

// The drawings a batch conversion works on: the files named, and the drawing files (".dxf" in any
// case, or others) in the folders named and every folder below them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace navisaz {

struct DrawingFile {
    std::filesystem::path input;
    std::filesystem::path output;  // under the output folder, as the input under its folder
    std::uintmax_t size = 0;
};

// A path that yields no drawing, and why.
struct ListingFailure {
    std::filesystem::path path;
    std::string reason;
};

struct DrawingListing {
    std::vector<DrawingFile> files;  // each once, in order of path
    std::vector<ListingFailure> failures;
};

// The drawings under paths. With an output folder, each drawing's output mirrors its place under
// the folder named (a file named alone goes to the top of the output folder); the output folder
// itself is not searched, and two drawings that would have one output are a failure of the second.
// The folders are searched for files of the given extensions (lower case, any case in the files).
DrawingListing ListDrawings(const std::vector<std::filesystem::path>& paths,
                            const std::optional<std::filesystem::path>& outputFolder,
                            const std::vector<std::string>& extensions = {".dxf"});

}  // namespace navisaz
