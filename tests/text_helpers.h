#pragma once

// Helpers that let tests write Persian and glyph bytes readably.

#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>

#include "engine/typed_text.h"
#include "engine/utf8.h"

namespace navisaz::testing {

// Windows-1256 bytes of a UTF-8 literal.
inline std::string Cp1256(const char* utf8) {
    return TypedTextToWindows(DecodeUtf8(utf8).text).bytes;
}

// A byte string from byte values.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (const int v : values) {
        bytes.push_back(static_cast<char>(v));
    }
    return bytes;
}

// UTF-16 from a UTF-8 literal.
inline std::u16string Utf16(const char* utf8) {
    return DecodeUtf8(utf8).text;
}

// Hex dump for readable failure messages.
inline std::string HexOf(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty())
            out.push_back(' ');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// Calls check on `trials` random texts of up to maxLength characters drawn from alphabet, the
// same texts on every run (fixed seed).
template <typename Text>
void ForRandomTexts(const Text& alphabet, int maxLength, int trials, unsigned seed,
                    const std::function<void(const Text&)>& check) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, maxLength);
    for (int trial = 0; trial < trials; ++trial) {
        Text text;
        for (int n = length(random); n > 0; --n) {
            text.push_back(alphabet[pick(random)]);
        }
        check(text);
    }
}

// Calls check on every word of Debian's Persian spelling dictionary (myspell-fa), in
// Windows-1256, that is made only of alphabet's bytes. The number of words checked, or nothing
// when the dictionary is not installed.
inline std::optional<std::size_t> CheckDictionaryWordsOf(
    const std::string& alphabet, const std::function<void(const std::string&)>& check) {
    std::ifstream dictionary("/usr/share/hunspell/fa_IR.dic");
    if (!dictionary) {
        return std::nullopt;
    }
    std::size_t checked = 0;
    std::string line;
    std::getline(dictionary, line);  // word count
    while (std::getline(dictionary, line)) {
        const std::string word = Cp1256(line.substr(0, line.find('/')).c_str());
        if (word.find_first_not_of(alphabet) == std::string::npos) {
            check(word);
            ++checked;
        }
    }
    return checked;
}

}  // namespace navisaz::testing
