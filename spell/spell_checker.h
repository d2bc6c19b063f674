#pragma once

// The spell checker of the memo: which words of a line are misspelt, what to put instead, and
// the user's own words. Without a dictionary every word counts as spelt right.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "spell/dictionary.h"
#include "spell/personal_words.h"
#include "spell/words.h"

namespace navisaz::spell {

class SpellChecker {
  public:
    // dictionary may be null: nothing is then misspelt. The words the program writes itself
    // (the number speller's) are known besides the dictionary's and the user's.
    SpellChecker(std::shared_ptr<Dictionary> dictionary, PersonalWords personal);

    bool HasDictionary() const { return dictionary_ != nullptr; }
    // Known to the dictionary under one of its lookup forms, or one of the user's words.
    bool Knows(std::u16string_view word);
    // The checkable words of the line that are not known.
    std::vector<WordSpan> Misspelt(std::u16string_view line);
    // At most limit suggestions, best first, in the letters the word was typed with.
    std::vector<std::u16string> Suggestions(std::u16string_view word, std::size_t limit = 8);
    // Keeps the word in the user's list (see PersonalWords::Add).
    bool AddToPersonal(std::u16string_view word, std::string& error);

    const PersonalWords& personal() const { return personal_; }

  private:
    std::shared_ptr<Dictionary> dictionary_;
    PersonalWords personal_;
    std::set<std::u16string> programWords_;  // their lookup forms
};

}  // namespace navisaz::spell
