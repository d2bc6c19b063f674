#pragma once

// The words of a line that the spell checker looks at: Persian words as typed, in the Arabic
// script, with their zero-width non-joiners. Runs with Latin letters or digits (a survey point
// "P12", "۱۲الف") are names and numbers, not words, and are left alone.

#include <string_view>
#include <vector>

namespace navisaz::spell {

struct WordSpan {
    int start = 0;   // in UTF-16 code units of the line
    int length = 0;  // likewise

    bool operator==(const WordSpan&) const = default;
};

// The checkable words of one line, in order. A zero-width non-joiner inside a word belongs to it;
// one at either end does not.
std::vector<WordSpan> CheckableWords(std::u16string_view line);

// The checkable word that holds the given position (or ends just before it), if any.
const WordSpan* WordAt(const std::vector<WordSpan>& words, int position);

}  // namespace navisaz::spell
