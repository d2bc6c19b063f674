#pragma once

// The forms under which a typed word is looked up. Debian's Persian dictionary spells with the
// Persian yeh and keheh and without marks, while Persian is also typed on Arabic keyboards (Arabic
// yeh and kaf, alef maksura) and with marks and tatweel. Only the lookup sees these forms: the
// user's text is never changed by them.

#include <string>
#include <string_view>
#include <vector>

namespace navisaz::spell {

// The word in the dictionary's letters: Arabic yeh, alef maksura and kaf as their Persian forms,
// heh goal and heh with hamza above as heh, marks, tatweel and the zero-width joiner dropped.
std::u16string LookupForm(std::u16string_view word);

// The forms to look the word up under, in order, without repeats: the word as typed, its lookup
// form, and that form without zero-width non-joiners (the dictionary writes some compounds joined,
// "کتابها", and others with the non-joiner, "می‌روم").
std::vector<std::u16string> LookupForms(std::u16string_view word);

// A suggestion written in the letters the user typed the word with: a word typed with the Arabic
// yeh or kaf gets its suggestions with them too.
std::u16string WrittenLike(std::u16string_view suggestion, std::u16string_view typed);

}  // namespace navisaz::spell
