#pragma once

// The user's own words: those "add to dictionary" keeps, one a line in a UTF-8 file of the
// user's configuration folder. A word counts as known in any of its lookup forms, so a word added
// with the Arabic yeh is known with the Persian one too.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace navisaz::spell {

class PersonalWords {
  public:
    // Reads the list; a missing file is an empty list, and lines that are not UTF-8 are skipped.
    explicit PersonalWords(std::filesystem::path file);

    bool Contains(std::u16string_view word) const;
    // Adds the word and writes the whole list anew (a temporary file renamed over the old one,
    // so that a failed write leaves the list as it was). False, with the reason in error, when
    // the list could not be written; the word is then known for this session only.
    bool Add(std::u16string_view word, std::string& error);

    const std::vector<std::u16string>& words() const { return words_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    std::vector<std::u16string> words_;  // as typed, in the order added
    std::set<std::u16string> known_;     // their most general lookup forms
};

}  // namespace navisaz::spell
