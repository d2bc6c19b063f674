#pragma once

// The words the number speller writes into the memo ("يک هزار و دويست"). Debian's Persian
// dictionary lacks some of them ("یک", "هزار"), and the program's own words are never underlined.

#include <string>
#include <vector>

namespace navisaz::spell {

// Every word of the number speller, each once.
std::vector<std::u16string> NumberSpellerWords();

}  // namespace navisaz::spell
