#pragma once

// What a batch conversion does to one text, wherever the text comes from (a DXF file read here,
// or a drawing the host opened): which texts convert, into what contents and style, and which
// way a converted text moves so that it stays where it was drawn.

#include <functional>
#include <string>
#include <string_view>

#include "engine/codepage.h"
#include "engine/glyph_fonts.h"
#include "support/records.h"
#include "tools/convert_drawing.h"
#include "tools/convert_fonts.h"

namespace navisaz {

// What happens to a text: converted (with the decoder of its glyph font, for --to windows),
// left as it is, or skipped and reported, and why.
struct TextVerdict {
    enum class Kind { Convert, Leave, Skip };
    Kind kind = Kind::Leave;
    GlyphDecoder decode = nullptr;
    std::string reason{};  // for Skip
};
TextVerdict JudgeText(const ConversionOptions& options, const StyleFont& font,
                      std::u16string_view text);

// A multi-line attribute is never converted: it is reported so.
inline constexpr const char* MultiLineAttributeReason = "a multi-line attribute: not converted";

// Whether a paragraph of a split multi-line text becomes a text: as the host's AddText, there is
// none for an empty line or a zero height.
bool MakesText(const mText& record);

using ParagraphConverter = std::function<std::u16string(const std::u16string&)>;

// The conversion of the texts judged Convert: their new contents, style and direction.
class TextConversion {
  public:
    // naskhPage: the code page Naskh glyph codes are widened with (--to naskh).
    TextConversion(const ConversionOptions& options, CodePage naskhPage)
        : options_(options), naskhPage_(naskhPage) {}

    bool ToWindows() const { return options_.target == ConversionTarget::Windows; }
    // A single-line text's new contents: for --to windows, glyphs is the glyph text behind it.
    std::u16string Text(GlyphDecoder decode, std::u16string_view glyphs) const;
    // A multi-line text kept whole (--keep-mtext): its runs converted, its format codes kept.
    std::u16string WholeMText(GlyphDecoder decode, std::u16string_view glyphs) const;
    // What each paragraph of a multi-line text split into single-line texts becomes.
    ParagraphConverter Paragraphs(GlyphDecoder decode) const;
    // The style and direction of the converted texts: Naskh texts are drawn backwards.
    const char16_t* Style() const;
    bool Backward() const { return !ToWindows(); }
    // Which way a converted single-line text moves along its rotation, by a share of its
    // diagonal: back (-1) for a backward glyph text drawn forwards now, on (+1) for a text turned
    // Naskh, or not at all (0).
    int Shift(bool drawnBackward) const;

  private:
    const ConversionOptions& options_;
    CodePage naskhPage_;
};

}  // namespace navisaz
