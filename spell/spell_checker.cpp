/*
 * Decides which Persian words of a line are misspelt and what to offer instead, asking the shared
 * Dictionary in UTF-8 while the rest of the program works in UTF-16. Knows is the one test: the
 * user's PersonalWords first, then the number speller's words kept by lookup form in
 * programWords_, then each lookup form of the word against the dictionary. Misspelt applies Knows
 * to the spans CheckableWords yields, and Suggestions asks the dictionary about the word's lookup
 * form and rewrites each answer in the typed word's letters.
 */
#include "spell/spell_checker.h"

#include <algorithm>

#include "engine/utf8.h"
#include "spell/lookup_form.h"
#include "spell/number_words.h"

namespace navisaz::spell {

SpellChecker::SpellChecker(std::shared_ptr<Dictionary> dictionary, PersonalWords personal)
    : dictionary_(std::move(dictionary)), personal_(std::move(personal)) {
    // Stored as lookup forms so that Knows can match them against LookupForm of the typed word
    // with a single set lookup.
    for (const std::u16string& word : NumberSpellerWords())
        programWords_.insert(LookupForm(word));
    for (const std::u16string& word : OrdinalNumberWords())
        programWords_.insert(LookupForm(word));
}

bool SpellChecker::Knows(std::u16string_view word) {
    // A missing dictionary answers true before anything else is asked, so without one no word is
    // ever flagged.
    if (!dictionary_ || personal_.Contains(word) || programWords_.contains(LookupForm(word)))
        return true;
    for (const std::u16string& form : LookupForms(word)) {
        if (dictionary_->Knows(EncodeUtf8(form)))
            return true;
    }
    return false;
}

std::vector<WordSpan> SpellChecker::Misspelt(std::u16string_view line) {
    std::vector<WordSpan> misspelt;
    if (!dictionary_)
        return misspelt;
    for (const WordSpan& word : CheckableWords(line)) {
        if (!Knows(line.substr(word.start, word.length)))
            misspelt.push_back(word);
    }
    return misspelt;
}

std::vector<std::u16string> SpellChecker::Suggestions(std::u16string_view word, std::size_t limit) {
    std::vector<std::u16string> suggestions;
    if (!dictionary_)
        return suggestions;
    for (const std::string& found : dictionary_->Suggest(EncodeUtf8(LookupForm(word)))) {
        const Utf8Decoded decoded = DecodeUtf8(found);
        // Answers that are not valid UTF-8 are skipped; the count is checked against limit after
        // each answer, and an answer equal to the typed word or already kept adds nothing.
        if (!decoded.valid)
            continue;
        std::u16string suggestion = WrittenLike(decoded.text, word);
        if (suggestion != word &&
            std::find(suggestions.begin(), suggestions.end(), suggestion) == suggestions.end())
            suggestions.push_back(std::move(suggestion));
        if (suggestions.size() == limit)
            break;
    }
    return suggestions;
}

bool SpellChecker::AddToPersonal(std::u16string_view word, std::string& error) {
    return personal_.Add(word, error);
}

}  // namespace navisaz::spell
