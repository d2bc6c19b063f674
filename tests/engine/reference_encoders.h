#pragma once

// The encoders' rules written out plainly, step by step, with their own copy of the font tables:
// slow and obvious references against which the engine's table-driven code is checked on many
// texts. They share nothing with that code but the letter classes (checked on their own).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/letters.h"
#include "text_helpers.h"

namespace navisaz::testing {

// The literal candidate search: from each start, the longest all-number candidate of at least
// two bytes is reversed.
inline std::string ReverseNumberRunsByCandidates(std::string text) {
    const std::size_t length = text.size();
    std::size_t i = 1;
    while (i < length) {
        for (std::size_t n = length - i + 1; n >= 2; --n) {
            std::string run = text.substr(i - 1, n);
            if (ReverseIfNumeric(run)) {
                text.replace(i - 1, n, run);
                i += n;
                break;
            }
        }
        ++i;
    }
    return text;
}

// ------------------------------------------------------------------------------ Naskh SHX fonts

// A byte's code in the two lookup columns of the Naskh fonts: "initial" when nothing joins from
// before and a letter follows, "medial" in every other context (before the offset to the final
// or isolated shape).
struct NaskhReferenceRow {
    int byte, initial, medial;
};

inline constexpr NaskhReferenceRow NaskhReferenceRows[] = {
    // letters
    {0x81, 0x7E, 0xD9},
    {0x8D, 0x7D, 0xD6},
    {0x8E, 0x7C, 0xD3},
    {0x90, 0x27, 0xDF},
    {0x98, 0x3A, 0xDC},
    {0xC1, 0x4D, 0xA6},
    {0xC2, 0x48, 0x48},
    {0xC4, 0x3C, 0xE8},
    {0xC6, 0x6D, 0xA6},
    {0xC7, 0x68, 0x97},
    {0xC8, 0x66, 0x91},
    {0xCA, 0x6A, 0x9D},
    {0xCB, 0x65, 0x8E},
    {0xCC, 0x7B, 0xD0},
    {0xCD, 0x70, 0xAF},
    {0xCE, 0x6F, 0xAC},
    {0xCF, 0x6E, 0xA9},
    {0xD0, 0x62, 0x85},
    {0xD1, 0x76, 0xC1},
    {0xD2, 0x63, 0x88},
    {0xD3, 0x73, 0xB8},
    {0xD4, 0x61, 0x82},
    {0xD5, 0x77, 0xC4},
    {0xD6, 0x71, 0xB2},
    {0xD8, 0x78, 0xC7},
    {0xD9, 0x7A, 0xCD},
    {0xDA, 0x75, 0xBE},
    {0xDB, 0x79, 0xCA},
    {0xDC, 0x5F, 0x5F},
    {0xDD, 0x74, 0xBB},
    {0xDE, 0x72, 0xB5},
    {0xDF, 0x3A, 0xDC},
    {0xE1, 0x67, 0x94},
    {0xE3, 0x6C, 0xA3},
    {0xE4, 0x6B, 0xA0},
    {0xE5, 0x69, 0x9A},
    {0xE6, 0x2C, 0xE2},
    {0xED, 0x64, 0x8B},
    // punctuation drawn the same everywhere (the parentheses swap: the text is drawn backwards)
    {'!', 0x21, 0x21},
    {'$', 0x24, 0x24},
    {'%', 0x25, 0x25},
    {'(', 0x29, 0x29},
    {')', 0x28, 0x28},
    {',', 0x26, 0x26},
    {':', 0x5E, 0x5E},
    {0xB1, 0x80, 0x80},
    {0xF7, 0x23, 0x23},
};

// Codes with one shape only: they never take the final or isolated offset.
inline constexpr int NaskhReferenceSingleShapeCodes[] = {0x21, 0x22, 0x23, 0x24, 0x25,
                                                         0x26, 0x28, 0x29, 0x5E, 0x80};

// آ and ـ keep their one code in every context (the offset would turn it into other letters).
inline constexpr int NaskhReferenceOneCodeBytes[] = {0xC2, 0xDC};

// The lam-alef pairs and their ligatures, replaced in this order over the finished text.
struct NaskhReferenceLigature {
    int lam, alef, ligature;
};
inline constexpr NaskhReferenceLigature NaskhReferenceLigatures[] = {
    {0x94, 0x97, 0xEC}, {0x67, 0x97, 0xED}, {0x94, 0x98, 0xEC}, {0x67, 0x98, 0xED}};

inline int NaskhReferenceLookup(int byte, bool initialColumn) {
    for (const NaskhReferenceRow& row : NaskhReferenceRows) {
        if (row.byte == byte) {
            return initialColumn ? row.initial : row.medial;
        }
    }
    return byte;
}

inline bool NaskhReferenceListed(const auto& list, int value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// The Naskh encoder as its rules read.
inline std::string NaskhByRules(std::string text) {
    // The zero-width non-joiner becomes a space, number runs are reversed.
    std::replace(text.begin(), text.end(), '\x9D', ' ');
    text = ReverseNumberRunsByCandidates(text);

    std::string glyphs;
    bool previousJoins = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        const bool nextIsLetter =
            i + 1 < text.size() && IsPersianLetter(static_cast<unsigned char>(text[i + 1]));
        const bool initialColumn = !previousJoins && nextIsLetter;
        int code = NaskhReferenceLookup(c, initialColumn);
        if (code != c && !NaskhReferenceListed(NaskhReferenceSingleShapeCodes, code) &&
            !NaskhReferenceListed(NaskhReferenceOneCodeBytes, c)) {
            if (previousJoins && !nextIsLetter) {
                code += 1;  // final
            } else if (!previousJoins && !nextIsLetter) {
                code += 2;  // isolated
            }
        }
        if (code == 0xB0 || code == 0xB1) {
            glyphs += "%%" + std::to_string(code);  // the host's numeric escape
        } else {
            glyphs.push_back(static_cast<char>(code));
        }
        previousJoins = JoinsForward(static_cast<unsigned char>(c));
    }

    for (const NaskhReferenceLigature& rule : NaskhReferenceLigatures) {
        const std::string pair{static_cast<char>(rule.lam), static_cast<char>(rule.alef)};
        for (std::size_t at = glyphs.find(pair); at != std::string::npos;
             at = glyphs.find(pair, at + 1)) {
            glyphs.replace(at, 2, 1, static_cast<char>(rule.ligature));
        }
    }
    return glyphs;
}

// ------------------------------------------------------------------------------ IPT TrueType font

struct IptReferenceRow {
    int byte, isolated, initial, medial, final;
};

inline constexpr IptReferenceRow IptReferenceRows[] = {
    {0x81, 0x4A, 0x4D, 0x4C, 0x4B}, {0x8D, 0x5A, 0x5D, 0x5C, 0x5B}, {0x8E, 0x6E, 0x6E, 0x6F, 0x6F},
    {0x90, 0xC1, 0xC4, 0xC3, 0xC2}, {0x98, 0xBD, 0xC0, 0xBF, 0xBE}, {0xC2, 0x44, 0x44, 0x45, 0x45},
    {0xC4, 0xD1, 0xD1, 0xD2, 0xD2}, {0xC7, 0x42, 0x42, 0x43, 0x43}, {0xC8, 0x46, 0x49, 0x48, 0x47},
    {0xCA, 0x4E, 0x51, 0x50, 0x4F}, {0xCB, 0x52, 0x55, 0x54, 0x53}, {0xCC, 0x56, 0x59, 0x58, 0x57},
    {0xCD, 0x5E, 0x61, 0x60, 0x5F}, {0xCE, 0x62, 0x65, 0x64, 0x63}, {0xCF, 0x66, 0x66, 0x67, 0x67},
    {0xD0, 0x68, 0x68, 0x69, 0x69}, {0xD1, 0x6A, 0x6A, 0x6B, 0x6B}, {0xD2, 0x6C, 0x6C, 0x6D, 0x6D},
    {0xD3, 0x70, 0x73, 0x72, 0x71}, {0xD4, 0x74, 0x77, 0x76, 0x75}, {0xD5, 0x78, 0x7B, 0x7A, 0x79},
    {0xD6, 0x7C, 0xA1, 0x7E, 0x7D}, {0xD8, 0xA2, 0xA5, 0xA4, 0xA3}, {0xD9, 0xA6, 0xA9, 0xA8, 0xA7},
    {0xDA, 0xAA, 0xAE, 0xAC, 0xAB}, {0xDB, 0xB0, 0xB3, 0xB2, 0xB1}, {0xDD, 0xB4, 0xB8, 0xB6, 0xB5},
    {0xDE, 0xB9, 0xBC, 0xBB, 0xBA}, {0xDF, 0xBD, 0xC0, 0xBF, 0xBE}, {0xE1, 0xC5, 0xC8, 0xC7, 0xC6},
    {0xE3, 0xC9, 0xCC, 0xCB, 0xCA}, {0xE4, 0xCD, 0xD0, 0xCF, 0xCE}, {0xE5, 0xD7, 0xDA, 0xD9, 0xD8},
    {0xE6, 0xD3, 0xD3, 0xD4, 0xD4}, {0xED, 0xDF, 0xE2, 0xE1, 0xE0},
};

enum class IptReferenceForm { Isolated, Initial, Medial, Final };

inline char IptReferenceCode(char byte, IptReferenceForm form) {
    for (const IptReferenceRow& row : IptReferenceRows) {
        if (row.byte == static_cast<unsigned char>(byte)) {
            switch (form) {
                case IptReferenceForm::Isolated:
                    return static_cast<char>(row.isolated);
                case IptReferenceForm::Initial:
                    return static_cast<char>(row.initial);
                case IptReferenceForm::Medial:
                    return static_cast<char>(row.medial);
                case IptReferenceForm::Final:
                    return static_cast<char>(row.final);
            }
        }
    }
    return byte;
}

// The IPT encoder as its rules read: the first and last positions and the single letter apart,
// then the whole text reversed.
inline std::string IptByRules(const std::string& s) {
    using enum IptReferenceForm;
    const auto letter = [&](std::size_t i) {
        return IsPersianLetter(static_cast<unsigned char>(s[i]));
    };
    const auto joins = [&](std::size_t i) {
        return JoinsForward(static_cast<unsigned char>(s[i]));
    };
    const std::size_t length = s.size();
    if (length == 0) {
        return "";
    }
    if (length == 1) {
        return std::string(1, IptReferenceCode(s[0], Isolated));
    }
    std::string forms;
    forms.push_back(IptReferenceCode(s[0], letter(1) ? Initial : Isolated));
    for (std::size_t i = 1; i + 1 < length; ++i) {
        const bool next = letter(i + 1);
        const bool previous = joins(i - 1);
        const IptReferenceForm form = next && previous    ? Medial
                                      : next && !previous ? Initial
                                      : previous          ? Final
                                                          : Isolated;
        forms.push_back(IptReferenceCode(s[i], form));
    }
    forms.push_back(IptReferenceCode(s[length - 1], joins(length - 2) ? Final : Isolated));
    return std::string(forms.rbegin(), forms.rend());
}

// ------------------------------------------------------------------------------ texts to check

// Every byte between every kind of neighbour that changes a glyph: nothing, a letter that joins
// forward (ب), one that does not (ا), lam (ل, whose code pairs with a following alef), a digit,
// a space, hamza (not a letter), and raw bytes that equal glyph codes of lam and alef.
inline std::vector<std::string> EveryByteInEveryContext() {
    const std::string neighbours[] = {"", "\xC8", "\xC7", "\xE1", "1", " ", "\xC1", "g", "\x97"};
    std::vector<std::string> texts;
    for (int c = 0; c < 256; ++c) {
        for (const std::string& before : neighbours) {
            for (const std::string& after : neighbours) {
                texts.push_back(before + static_cast<char>(c) + after);
            }
        }
    }
    return texts;
}

// Every byte once and the letters (0x81..0x98 and 0xC1..0xED) four more times, so that random
// texts drawn from it hold words as well as everything else.
inline std::string EncoderTestAlphabet() {
    std::string alphabet;
    for (int c = 0; c < 256; ++c) {
        alphabet.push_back(static_cast<char>(c));
    }
    for (int copy = 0; copy < 4; ++copy) {
        for (const int c : {0x81, 0x8D, 0x8E, 0x90, 0x98}) {
            alphabet.push_back(static_cast<char>(c));
        }
        for (int c = 0xC1; c <= 0xED; ++c) {
            alphabet.push_back(static_cast<char>(c));
        }
    }
    return alphabet;
}

// 20,000 random texts of up to 24 bytes from EncoderTestAlphabet, the same on every run.
inline std::vector<std::string> RandomEncoderTexts(unsigned seed) {
    std::vector<std::string> texts;
    ForRandomTexts<std::string>(EncoderTestAlphabet(), 24, 20000, seed,
                                [&](const std::string& text) { texts.push_back(text); });
    return texts;
}

// Expects the encoder and its reference to give the same glyphs for every text; names the first
// text on which they differ and stops there.
template <typename Encoder, typename Reference>
void ExpectSameGlyphs(const std::vector<std::string>& texts, Encoder encode, Reference reference) {
    for (const std::string& text : texts) {
        const std::string glyphs = encode(text);
        const std::string expected = reference(text);
        if (glyphs != expected) {
            ADD_FAILURE() << "input " << HexOf(text) << "\n glyphs " << HexOf(glyphs)
                          << "\n  rules " << HexOf(expected);
            return;
        }
    }
}

}  // namespace navisaz::testing
