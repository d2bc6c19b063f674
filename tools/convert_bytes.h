#pragma once

// The glyph bytes behind a drawing text. A glyph font's texts are bytes, one glyph code each, and
// how a file holds them depends on its version: before R2007 as bytes of its $DWGCODEPAGE (with
// "\U+XXXX" for a character that page lacks); from R2007 on widened to Unicode with the code page
// of the Windows that wrote them, Arabic (1256) on a Persian system, often Western (1252) on
// another.

#include <optional>
#include <string>
#include <string_view>

#include "dxf/text_encoding.h"

namespace navisaz {

// How the glyph bytes of one drawing's texts are recovered.
class GlyphBytes {
  public:
    // forcedCodePage: the code page the texts were widened with (R2007 and later), instead of
    // the one each text narrows with.
    GlyphBytes(const dxf::TextEncoding& encoding, std::optional<int> forcedCodePage);

    // The glyph text a string value of the file stands for: raw, the value's bytes as the file
    // holds them; text, the same value read. The glyph bytes come back widened with Windows-1256,
    // where the decoders take every byte back as it was; a character with no byte stays itself.
    std::u16string GlyphText(std::string_view raw, std::u16string_view text) const;

  private:
    std::u16string FromFileBytes(std::string_view raw) const;
    std::u16string FromUnicode(std::u16string_view text) const;

    bool utf8_;
    std::optional<int> forced_;
    std::optional<dxf::TextEncoding> forcedPage_;  // a forced page other than 1256 and 1252
};

// The code page a Unicode text was most likely widened with: 1256, unless only 1252 has a byte
// for each of its characters.
int WideningCodePage(std::u16string_view text);

}  // namespace navisaz
