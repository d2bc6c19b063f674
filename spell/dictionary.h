#pragma once

// The dictionary the spell checker asks: hunspell with a dictionary of the system (Debian's
// myspell-fa lays fa_IR.aff and fa_IR.dic into /usr/share/hunspell).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace navisaz::spell {

class Dictionary {
  public:
    virtual ~Dictionary() = default;
    // Words in UTF-8.
    virtual bool Knows(const std::string& word) = 0;
    virtual std::vector<std::string> Suggest(const std::string& word) = 0;
};

struct DictionaryFiles {
    std::filesystem::path affixes;  // .aff
    std::filesystem::path words;    // .dic
};

// Where dictionaries are looked for: the folders of searchPath (separated as hunspell's DICPATH:
// colons, on Windows semicolons) when it is given, the system's dictionary folders otherwise (on
// Windows the "dictionaries" folder, relative to the program's own folder).
std::vector<std::filesystem::path> DictionaryFolders(const char* searchPath);

// The first of the names (fa_IR, fa) whose .aff and .dic are both in a folder, folders first.
std::optional<DictionaryFiles> FindDictionary(const std::vector<std::filesystem::path>& folders,
                                              const std::vector<std::string>& names);

// Loads a hunspell dictionary (a Persian one takes about half a second). Raises
// std::runtime_error for a dictionary that is not in UTF-8, whose words could not be compared
// with what the user types.
std::unique_ptr<Dictionary> LoadHunspell(const DictionaryFiles& files);

}  // namespace navisaz::spell
