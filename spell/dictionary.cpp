#include "spell/dictionary.h"

#include <hunspell.hxx>
#include <stdexcept>

namespace navisaz::spell {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// Windows has no dictionary folders of its own: the program brings its dictionary.
constexpr const char* SystemFolders[] = {"dictionaries"};
// DICPATH's folders are separated as in PATH.
constexpr char SearchPathSeparator = ';';

// hunspell opens files by 8-bit names; on Windows it takes a name in UTF-8 after the prefix of
// a whole path, so any folder the program is installed in can be opened.
std::string HunspellPath(const fs::path& file) {
    const std::u8string utf8 = fs::absolute(file).make_preferred().u8string();
    return "\\\\?\\" + std::string(utf8.begin(), utf8.end());
}
#else
// The folders Debian's dictionary packages install into.
constexpr const char* SystemFolders[] = {"/usr/share/hunspell", "/usr/share/myspell/dicts",
                                         "/usr/share/myspell"};
constexpr char SearchPathSeparator = ':';

std::string HunspellPath(const fs::path& file) {
    return file.string();
}
#endif

class HunspellDictionary : public Dictionary {
  public:
    explicit HunspellDictionary(const DictionaryFiles& files)
        : hunspell_(HunspellPath(files.affixes).c_str(), HunspellPath(files.words).c_str()) {}
    bool Knows(const std::string& word) override { return hunspell_.spell(word); }
    std::vector<std::string> Suggest(const std::string& word) override {
        return hunspell_.suggest(word);
    }
    std::string Encoding() { return hunspell_.get_dict_encoding(); }

  private:
    Hunspell hunspell_;
};

}  // namespace

std::vector<fs::path> DictionaryFolders(const char* searchPath) {
    std::vector<fs::path> folders;
    if (searchPath == nullptr) {
        folders.assign(std::begin(SystemFolders), std::end(SystemFolders));
        return folders;
    }
    std::string_view rest(searchPath);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(SearchPathSeparator);
        const std::string_view folder = rest.substr(0, colon);
        if (!folder.empty())
            folders.emplace_back(folder);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return folders;
}

std::optional<DictionaryFiles> FindDictionary(const std::vector<fs::path>& folders,
                                              const std::vector<std::string>& names) {
    std::error_code error;
    for (const fs::path& folder : folders) {
        for (const std::string& name : names) {
            DictionaryFiles files{folder / (name + ".aff"), folder / (name + ".dic")};
            if (fs::is_regular_file(files.affixes, error) &&
                fs::is_regular_file(files.words, error))
                return files;
        }
    }
    return std::nullopt;
}

std::unique_ptr<Dictionary> LoadHunspell(const DictionaryFiles& files) {
    auto dictionary = std::make_unique<HunspellDictionary>(files);
    const std::string encoding = dictionary->Encoding();
    if (encoding != "UTF-8") {
        throw std::runtime_error("the dictionary " + files.words.string() + " is in " + encoding +
                                 ", not UTF-8");
    }
    return dictionary;
}

}  // namespace navisaz::spell
