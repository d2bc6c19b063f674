#include "spell/words.h"

namespace navisaz::spell {

namespace {

constexpr char16_t ZeroWidthNonJoiner = 0x200C;
constexpr char16_t ZeroWidthJoiner = 0x200D;

struct Range {
    char16_t first;
    char16_t last;
};

// What ends a word: spaces, punctuation and symbols of ASCII, Latin-1, the Arabic block and the
// general punctuation block, and the direction marks.
constexpr Range Separators[] = {
    {0x0000, 0x002F}, {0x003A, 0x0040}, {0x005B, 0x0060}, {0x007B, 0x00BF}, {0x00D7, 0x00D7},
    {0x00F7, 0x00F7}, {0x060C, 0x060D}, {0x061B, 0x061F}, {0x066A, 0x066D}, {0x06D4, 0x06D4},
    {0x2000, 0x200B}, {0x200E, 0x206F}, {0x3000, 0x3000}, {0xFD3E, 0xFD3F}, {0xFEFF, 0xFEFF},
};

// What a checkable word is made of: the letters of the Arabic script as Persian is typed, their
// marks, the tatweel and the joiners. Presentation forms (glyph codes, not letters) are not.
constexpr Range WordLetters[] = {
    {0x0610, 0x061A}, {0x0620, 0x065F}, {0x066E, 0x066F},
    {0x0670, 0x06D3}, {0x06D5, 0x06ED}, {0x06EE, 0x06EF},
    {0x06FA, 0x06FF}, {0x0750, 0x077F}, {ZeroWidthNonJoiner, ZeroWidthJoiner},
};

template <std::size_t N>
bool InRanges(char16_t c, const Range (&ranges)[N]) {
    for (const Range& range : ranges) {
        if (c >= range.first && c <= range.last)
            return true;
    }
    return false;
}

bool IsJoiner(char16_t c) {
    return c == ZeroWidthNonJoiner || c == ZeroWidthJoiner;
}

}  // namespace

std::vector<WordSpan> CheckableWords(std::u16string_view line) {
    std::vector<WordSpan> words;
    const int size = static_cast<int>(line.size());
    int start = 0;
    while (start < size) {
        if (InRanges(line[start], Separators)) {
            ++start;
            continue;
        }
        int end = start;
        bool checkable = true;
        while (end < size && !InRanges(line[end], Separators)) {
            checkable = checkable && InRanges(line[end], WordLetters);
            ++end;
        }
        int first = start;
        int last = end;
        while (first < last && IsJoiner(line[first]))
            ++first;
        while (last > first && IsJoiner(line[last - 1]))
            --last;
        if (checkable && last > first)
            words.push_back({first, last - first});
        start = end;
    }
    return words;
}

const WordSpan* WordAt(const std::vector<WordSpan>& words, int position) {
    for (const WordSpan& word : words) {
        if (position >= word.start && position <= word.start + word.length)
            return &word;
    }
    return nullptr;
}

}  // namespace navisaz::spell
