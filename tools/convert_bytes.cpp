/*
 * Recovers the glyph bytes of a drawing's texts and returns them widened with Windows-1256.
 * GlyphText chooses the path from whether the file's encoding is UTF-8. FromFileBytes widens each
 * raw byte and turns "\U+XXXX" escapes into the escaped character's glyph. FromUnicode narrows
 * each character with a forced code page, or with the page WideningCodePage picks for the whole
 * text, and falls back to GlyphOfCharacter when a character has no byte there.
 */
#include "tools/convert_bytes.h"

#include "engine/codepage.h"

namespace navisaz {

namespace {

constexpr std::string_view UnicodeEscape = "\\U+";
// The three-character prefix plus four hex digits.
constexpr std::size_t EscapeLength = 7;  // \U+XXXX

// Returns the code of a "\U+" escape starting at at, with hex digits in either case; for example
// "\U+0041" builds 0x0, 0x0, 0x4, then 0x41 = 65. Returns nullopt when the prefix is missing,
// fewer than seven bytes remain, or a digit is not hex.
std::optional<char16_t> EscapedCharacter(std::string_view raw, std::size_t at) {
    if (raw.substr(at, UnicodeEscape.size()) != UnicodeEscape || at + EscapeLength > raw.size())
        return std::nullopt;
    char16_t code = 0;
    for (std::size_t i = at + UnicodeEscape.size(); i < at + EscapeLength; ++i) {
        const char c = raw[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return std::nullopt;
        // Four hex digits reach at most 0xFFFF, which always fits in char16_t.
        code = static_cast<char16_t>(code * 16 + digit);
    }
    return code;
}

// A character whose byte is not known from a code page: the byte of either Windows code page
// (what the decoders do with it), else the character itself.
char16_t GlyphOfCharacter(char16_t u) {
    const int byte = UnicodeToWindowsByte(u);
    // A value above 0xFF means there is no byte, and the character is kept as it is.
    return byte <= 0xFF ? WidenByte(CodePage::Windows1256, static_cast<unsigned char>(byte)) : u;
}

bool NarrowsWith(CodePage page, std::u16string_view text) {
    // Characters below 0x80 pass on every page, so an empty or all-ASCII text narrows with either
    // page.
    for (const char16_t u : text) {
        if (u >= 0x80 && !NarrowChar(page, u))
            return false;
    }
    return true;
}

}  // namespace

int WideningCodePage(std::u16string_view text) {
    // The result is 1252 only when 1256 fails and 1252 succeeds; when both fail, or both succeed,
    // it is 1256.
    if (!NarrowsWith(CodePage::Windows1256, text) && NarrowsWith(CodePage::Windows1252, text))
        return 1252;
    return 1256;
}

GlyphBytes::GlyphBytes(const dxf::TextEncoding& encoding, std::optional<int> forcedCodePage)
    : utf8_(encoding.utf8()), forced_(forcedCodePage) {
    // FromUnicode uses forcedPage_ only in the branch for pages other than 1256 and 1252, which is
    // reached only when forced_ holds such a page, so forcedPage_ is always set there.
    if (forced_ && *forced_ != 1256 && *forced_ != 1252)
        forcedPage_.emplace(false, "ANSI_" + std::to_string(*forced_));
}

std::u16string GlyphBytes::GlyphText(std::string_view raw, std::u16string_view text) const {
    return utf8_ ? FromUnicode(text) : FromFileBytes(raw);
}

std::u16string GlyphBytes::FromFileBytes(std::string_view raw) const {
    std::u16string glyphs;
    // An escape uses seven bytes for one character, so the glyph text is never longer than the raw
    // bytes.
    glyphs.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        if (const auto escaped = EscapedCharacter(raw, i)) {
            glyphs.push_back(GlyphOfCharacter(*escaped));
            i += EscapeLength;
            continue;
        }
        glyphs.push_back(WidenByte(CodePage::Windows1256, static_cast<unsigned char>(raw[i])));
        ++i;
    }
    return glyphs;
}

std::u16string GlyphBytes::FromUnicode(std::u16string_view text) const {
    // The page is chosen once for the whole text, so every character of one text is narrowed with
    // the same page.
    const int page = forced_.value_or(WideningCodePage(text));
    std::u16string glyphs;
    glyphs.reserve(text.size());
    for (const char16_t u : text) {
        std::optional<unsigned char> byte;
        if (u < 0x80) {
            byte = static_cast<unsigned char>(u);
        } else if (page == 1256 || page == 1252) {
            byte = NarrowChar(page == 1256 ? CodePage::Windows1256 : CodePage::Windows1252, u);
        } else {
            const std::string bytes = forcedPage_->Encode(std::u16string_view(&u, 1));
            // A character is taken only when the forced page encodes it as exactly one byte;
            // otherwise GlyphOfCharacter supplies it.
            if (bytes.size() == 1)
                byte = static_cast<unsigned char>(bytes[0]);
        }
        glyphs.push_back(byte ? WidenByte(CodePage::Windows1256, *byte) : GlyphOfCharacter(u));
    }
    return glyphs;
}

}  // namespace navisaz
