#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "adapter/cadole.h"
#include "support/platform.h"

namespace navisaz {

// The support tree's folder of line type files.
inline constexpr const char16_t* LinetypeFolder = u"CADSupport\\LineTypes";

// A file of the support tree: the install folder followed by a relative path written with
// backslashes, as a path of this system.
std::filesystem::path SupportFile(Platform& platform, const std::u16string& relative);

// The files of a support folder that match a pattern ("*.shx": extension ".shx"; "*.*": an empty
// extension), in name order. A folder that is not there has none.
std::vector<std::filesystem::path> SupportFolderFiles(Platform& platform,
                                                      const std::u16string& folder,
                                                      const std::string& extension);

// The first folder of the host's support file search path, where support files are copied so
// that the host finds them by bare name; empty when the host has no search path.
std::filesystem::path SupportTargetFolder(tacad& adapter);

// Copies source into folder under its own name unless a file of that name is there already;
// false when the copy failed (the caller decides whether that matters).
bool CopyUnlessPresent(const std::filesystem::path& source, const std::filesystem::path& folder,
                       const std::string& name);

}  // namespace navisaz
