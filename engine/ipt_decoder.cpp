#include "engine/ipt_decoder.h"

#include <algorithm>

#include "engine/glyph_decode_table.h"
#include "engine/ipt_forms.h"

namespace navisaz {

namespace {

// ک and ك are drawn alike; the shared codes decode as ک.
constexpr unsigned char Keheh = 0x98;

constexpr bool HasCode(const IptLetter& letter, int code) {
    const auto codes = letter.Codes();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// True when every glyph code belongs to one letter, or to several of which one is ک: no other
// shared code could be decoded without a choice made here.
constexpr bool OnlyKehehSharesCodes() {
    for (int code = 0; code < 256; ++code) {
        int owners = 0;
        bool keheh = false;
        for (const IptLetter& letter : IptLetters) {
            if (HasCode(letter, code)) {
                ++owners;
                keheh = keheh || letter.byte == Keheh;
            }
        }
        if (owners > 1 && !keheh) {
            return false;
        }
    }
    return true;
}

static_assert(OnlyKehehSharesCodes(), "two IPT letters share a glyph code with no chosen reading");

constexpr GlyphDecodeTable BuildIptDecodeTable() {
    GlyphDecodeTable table;
    const auto setCodes = [&table](const IptLetter& letter) {
        const char windows[] = {static_cast<char>(letter.byte)};
        for (const unsigned char code : letter.Codes()) {
            table.Set(code, std::string_view(windows, 1));
        }
    };
    for (const IptLetter& letter : IptLetters) {
        if (letter.byte != Keheh) {
            setCodes(letter);
        }
    }
    for (const IptLetter& letter : IptLetters) {
        if (letter.byte == Keheh) {
            setCodes(letter);
        }
    }
    return table;
}

constexpr GlyphDecodeTable IptDecodeTable = BuildIptDecodeTable();

}  // namespace

// Every entry is one byte, so decoding first and reversing the bytes afterwards equals reversing
// the code units first, without a reversed copy of the input.
std::string IptToWindows(std::u16string_view text) {
    static const CodeUnitDecoder decoder(
        IptDecodeTable, [](char16_t, int b) { return b < 256 && !IptDecodeTable.Has(b) ? b : -1; });
    std::string out = decoder.Decode(text);
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace navisaz
