#pragma once

// A small hunspell dictionary in the letters of Debian's Persian one (Persian yeh and keheh,
// compounds with and without the zero-width non-joiner), written into a test's folder.

#include <filesystem>
#include <fstream>
#include <string>

namespace navisaz::testing {

inline void WriteFixtureDictionary(const std::filesystem::path& folder,
                                   const std::string& name = "fa_IR") {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (name + ".aff"), std::ios::binary) << "SET UTF-8\n";
    std::ofstream(folder / (name + ".dic"), std::ios::binary)
        << "6\nکتاب\nکتابها\nپرنده\nمی‌روم\nدنیا\nسلام\n";
}

}  // namespace navisaz::testing
