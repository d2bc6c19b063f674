#pragma once

// File names inside the program are UTF-8 strings (or the host's UTF-16). Linux takes a name's
// bytes as they are; Windows wants UTF-16 and would read a narrow name in the system's ANSI code
// page, which has no Persian on most systems. These make the path from the UTF-8 name and back.

#include <filesystem>
#include <string>
#include <string_view>

namespace navisaz {

std::filesystem::path PathFromUtf8(std::string_view name);
std::string PathToUtf8(const std::filesystem::path& path);

// Copies a file over another (or to a new name); false, with the reason in error, when that
// fails. The standard copy_file of MinGW's library takes any two files on Windows for the same
// one (they have no inode numbers there) and refuses to overwrite, so Windows copies with the
// system's own call.
bool CopyFileOver(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::error_code& error);

}  // namespace navisaz
