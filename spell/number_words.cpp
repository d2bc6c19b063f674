#include "spell/number_words.h"

#include <limits>
#include <set>

#include "engine/codepage.h"
#include "engine/number_words.h"
#include "spell/words.h"

namespace navisaz::spell {

std::vector<std::u16string> NumberSpellerWords() {
    // Every word appears in the numbers below a thousand, in the powers of a thousand or in a
    // negative number.
    std::set<std::u16string> words;
    const auto take = [&words](std::int64_t number) {
        const std::u16string text = WidenBytes(CodePage::Windows1256, NumberToWords(number));
        for (const WordSpan& word : CheckableWords(text))
            words.insert(text.substr(word.start, word.length));
    };
    for (std::int64_t number = -1; number < 1000; ++number)
        take(number);
    for (std::int64_t power = 1000;; power *= 1000) {
        take(power);
        if (power > std::numeric_limits<std::int64_t>::max() / 1000)
            break;  // the next power would not fit
    }
    return {words.begin(), words.end()};
}

std::vector<std::u16string> OrdinalNumberWords() {
    std::set<std::u16string> ordinals;
    // The speller writes a hundred as "يکصد"; a label also says "صدم" alone.
    std::vector<std::u16string> cardinals = NumberSpellerWords();
    cardinals.push_back(u"صد");
    for (const std::u16string& word : cardinals) {
        if (word == u"و" || word == u"منفي")
            continue;
        std::vector<std::u16string> stems;
        if (word == u"سه") {
            stems = {u"سوم"};
        } else if (word.ends_with(u'ي') || word.ends_with(u'ی')) {
            stems = {word + u"\u200Cام", word + u"ام"};  // سي‌ام, also written سيام
        } else {
            stems = {word + u"م"};
        }
        for (const std::u16string& stem : stems) {
            ordinals.insert(stem);
            ordinals.insert(stem + u"ين");
        }
    }
    return {ordinals.begin(), ordinals.end()};
}

}  // namespace navisaz::spell
