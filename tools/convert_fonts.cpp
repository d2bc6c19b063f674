/*
 * Classifies the font of each text style of a drawing and looks it up by style name. FontOfStyle
 * resolves the file a style names and classifies it. StyleFonts builds a case-folded map, either
 * from a drawing's styles or from fonts the host reported, and then applies the user's named
 * styles over it, so the user's choice wins over what the file says.
 */
#include "tools/convert_fonts.h"

#include "contract/names.h"

namespace navisaz {

StyleFont FontOfStyle(const sim::TextStyleData& style) {
    return FontOfStyle(style.fontFile, style.typeface);
}

StyleFont FontOfStyle(std::u16string_view fontFile, std::u16string_view typeface) {
    StyleFont font;
    font.file = StyleFontFile(fontFile, typeface);
    const FontFileKind kind = KindOfFontFile(font.file);
    font.kind = kind.kind;
    font.glyph = kind.glyph;
    return font;
}

StyleFonts::StyleFonts(const sim::Drawing& drawing,
                       const std::map<std::u16string, GlyphFont>& named) {
    for (const sim::TextStyleData& style : drawing.textStyles)
        fonts_[FoldCase(style.name)] = FontOfStyle(style);
    Name(named);
}

StyleFonts::StyleFonts(const std::map<std::u16string, StyleFont>& fonts,
                       const std::map<std::u16string, GlyphFont>& named) {
    for (const auto& [name, font] : fonts)
        fonts_[FoldCase(name)] = font;
    Name(named);
}

// The styles the user named are taken as glyph texts of the font given.
void StyleFonts::Name(const std::map<std::u16string, GlyphFont>& named) {
    for (const auto& [name, glyph] : named) {
        // operator[] makes a default entry for a named style the drawing lacks, so that name is
        // also taken as glyph text.
        StyleFont& font = fonts_[FoldCase(name)];
        font.kind = StyleFont::Kind::Glyph;
        font.glyph = glyph;
    }
}

// The name is folded as the keys were, so "standard" and "STANDARD" find one entry. A name absent
// from the map, with no "Standard" entry either, gets a default StyleFont, which is Kind::Windows
// and so is never judged a glyph text.
StyleFont StyleFonts::Of(const std::u16string& styleName) const {
    const auto found = fonts_.find(FoldCase(styleName));
    if (found != fonts_.end())
        return found->second;
    const auto standard = fonts_.find(FoldCase(std::u16string(u"Standard")));
    return standard != fonts_.end() ? standard->second : StyleFont{};
}

}  // namespace navisaz
