#pragma once

// The words the number speller writes into the memo ("يک هزار و دويست"). Debian's Persian
// dictionary lacks some of them ("یک", "هزار") and most of their ordinals ("دوازدهم"): the
// program's own words, and the ordinals labels are written with, are never underlined.

#include <string>
#include <vector>

namespace navisaz::spell {

// Every word of the number speller, each once.
std::vector<std::u16string> NumberSpellerWords();

// The ordinals made from the number speller's words, as a surveyor writes them in a label: each
// with "م" and with "مين" ("دوازدهم", "دوازدهمين"); "سه" gives "سوم" and "سي" gives
// "سي‌ام".
std::vector<std::u16string> OrdinalNumberWords();

}  // namespace navisaz::spell
