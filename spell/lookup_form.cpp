#include "spell/lookup_form.h"

#include <algorithm>

namespace navisaz::spell {

namespace {

constexpr char16_t ArabicYeh = 0x064A;
constexpr char16_t PersianYeh = 0x06CC;
constexpr char16_t ArabicKaf = 0x0643;
constexpr char16_t Keheh = 0x06A9;
constexpr char16_t ZeroWidthNonJoiner = 0x200C;

// Letters typed on other keyboards and the letter the dictionary has for each, one row each.
struct LetterMapping {
    char16_t typed;
    char16_t dictionary;
};
constexpr LetterMapping DictionaryLetters[] = {
    {ArabicYeh, PersianYeh},  // Arabic yeh
    {0x0649, PersianYeh},     // alef maksura
    {ArabicKaf, Keheh},       // Arabic kaf
    {0x06C1, 0x0647},         // heh goal
    {0x06C0, 0x0647},         // heh with hamza above (the ezafe)
};

// Dropped for the lookup: the tatweel, the marks (vowels, shadda, sukun, hamza and alef above and
// below, superscript alef, Quranic marks) and the zero-width joiner.
bool Dropped(char16_t c) {
    return c == 0x0640 || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x06D6 && c <= 0x06ED) || c == 0x200D;
}

}  // namespace

std::u16string LookupForm(std::u16string_view word) {
    std::u16string form;
    form.reserve(word.size());
    for (char16_t c : word) {
        if (Dropped(c))
            continue;
        for (const LetterMapping& mapping : DictionaryLetters) {
            if (c == mapping.typed) {
                c = mapping.dictionary;
                break;
            }
        }
        form.push_back(c);
    }
    return form;
}

std::vector<std::u16string> LookupForms(std::u16string_view word) {
    std::vector<std::u16string> forms{std::u16string(word)};
    const auto add = [&forms](std::u16string form) {
        if (!form.empty() && std::find(forms.begin(), forms.end(), form) == forms.end())
            forms.push_back(std::move(form));
    };
    std::u16string lookup = LookupForm(word);
    add(lookup);
    std::erase(lookup, ZeroWidthNonJoiner);
    add(std::move(lookup));
    return forms;
}

std::u16string WrittenLike(std::u16string_view suggestion, std::u16string_view typed) {
    const bool arabicYeh = typed.find(ArabicYeh) != std::u16string_view::npos &&
                           typed.find(PersianYeh) == std::u16string_view::npos;
    const bool arabicKaf = typed.find(ArabicKaf) != std::u16string_view::npos &&
                           typed.find(Keheh) == std::u16string_view::npos;
    std::u16string written(suggestion);
    for (char16_t& c : written) {
        if (arabicYeh && c == PersianYeh)
            c = ArabicYeh;
        else if (arabicKaf && c == Keheh)
            c = ArabicKaf;
    }
    return written;
}

}  // namespace navisaz::spell
