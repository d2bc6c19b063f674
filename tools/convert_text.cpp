#include "tools/convert_text.h"

#include <algorithm>

#include "commands/conversions.h"
#include "contract/names.h"
#include "engine/typed_text.h"

namespace navisaz {

namespace {

// A paragraph about to become a single-line text, which has no format codes: the multi-line
// text's non-breaking space code "\~" (GIS programs write every space so) becomes a space.
std::u16string WithPlainSpaces(std::u16string paragraph) {
    for (std::size_t at = paragraph.find(u"\\~"); at != std::u16string::npos;
         at = paragraph.find(u"\\~", at + 1))
        paragraph.replace(at, 2, u" ");
    return paragraph;
}

// Multi-line contents with their text runs converted and the format codes between them kept:
// groups, paragraph and line codes, and the codes that run to their ";" (font, height, width,
// colour, stacking, ...).
std::u16string ConvertedRuns(std::u16string_view contents, const ParagraphConverter& convert) {
    constexpr std::u16string_view CodesWithArgument = u"fFHWQTACcpaS";
    std::u16string out;
    std::u16string run;
    const auto flush = [&] {
        if (!run.empty())
            out += convert(run);
        run.clear();
    };
    std::size_t i = 0;
    while (i < contents.size()) {
        const char16_t c = contents[i];
        if (c == u'{' || c == u'}') {
            flush();
            out += c;
            ++i;
        } else if (c == u'\\' && i + 1 < contents.size()) {
            flush();
            std::size_t end = i + 2;
            if (CodesWithArgument.find(contents[i + 1]) != std::u16string_view::npos) {
                const std::size_t semicolon = contents.find(u';', i);
                end = semicolon == std::u16string_view::npos ? contents.size() : semicolon + 1;
            }
            out += contents.substr(i, end - i);
            i = end;
        } else {
            run += c;
            ++i;
        }
    }
    flush();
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
            return DecodedParagraph(decode, WithPlainSpaces(paragraph));
        };
    return [page = naskhPage_](const std::u16string& paragraph) {
        return NaskhParagraph(page, WithPlainSpaces(paragraph));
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
