#include "tools/convert_text.h"

#include <algorithm>

#include "commands/conversions.h"
#include "contract/names.h"
#include "engine/mtext_codes.h"
#include "engine/typed_text.h"

namespace navisaz {

namespace {

// Multi-line contents with their text runs converted and the format codes between them kept:
// groups, paragraph and line codes, and the codes that run to their ";" (font, height, width,
// colour, stacking, ...).
std::u16string ConvertedRuns(std::u16string_view contents, const ParagraphConverter& convert) {
    std::u16string out;
    for (const MTextPiece& piece : MTextPieces(contents))
        out += piece.kind == MTextPiece::Kind::Text ? convert(std::u16string(piece.text))
                                                    : std::u16string(piece.text);
    return out;
}

}  // namespace

TextVerdict JudgeText(const ConversionOptions& options, const StyleFont& font,
                      std::u16string_view text) {
    using Kind = TextVerdict::Kind;
    if (text.empty())
        return {};
    if (options.target == ConversionTarget::Naskh)
        return {.kind = font.kind == StyleFont::Kind::Windows && HoldsPersian(text) ? Kind::Convert
                                                                                    : Kind::Leave};
    if (font.kind == StyleFont::Kind::UnknownPersian)
        return {.kind = Kind::Skip,
                .reason = "its font " + Narrow(font.file) +
                          " is a Persian font whose glyph codes are not known; not guessed"};
    if (font.kind != StyleFont::Kind::Glyph)
        return {};
    return {.kind = Kind::Convert, .decode = RowOf(font.glyph).decode};
}

bool MakesText(const mText& record) {
    const std::u16string_view text = record.TextString;
    return record.Height != 0 &&
           !std::all_of(text.begin(), text.end(), [](char16_t u) { return u == u' '; });
}

std::u16string TextConversion::Text(GlyphDecoder decode, std::u16string_view glyphs) const {
    return ToWindows() ? DecodedGlyphText(decode, glyphs) : TypedTextToNaskh(glyphs, naskhPage_);
}

std::u16string TextConversion::WholeMText(GlyphDecoder decode, std::u16string_view glyphs) const {
    return ConvertedRuns(
        glyphs, [decode](const std::u16string& run) { return DecodedGlyphText(decode, run); });
}

ParagraphConverter TextConversion::Paragraphs(GlyphDecoder decode) const {
    if (ToWindows())
        return [decode](const std::u16string& paragraph) {
            return DecodedParagraph(decode, paragraph);
        };
    return [page = naskhPage_](const std::u16string& paragraph) {
        return NaskhParagraph(page, paragraph);
    };
}

const char16_t* TextConversion::Style() const {
    return ToWindows() ? WindowsFontStyle : NaskhStyle;
}

int TextConversion::Shift(bool drawnBackward) const {
    if (!ToWindows())
        return 1;
    // A backward text reaches to the left of its insertion point; drawn forwards now, it moves
    // back by the share of its diagonal the conversion to Naskh moves a text on, so that it
    // stays where it was.
    return drawnBackward ? -1 : 0;
}

}  // namespace navisaz
