#include "tools/convert_fonts.h"

#include "cad/names.h"

namespace navisaz {

StyleFont FontOfStyle(const sim::TextStyleData& style) {
    StyleFont font;
    font.file = StyleFontFile(style.fontFile, style.typeface);
    const FontFileKind kind = KindOfFontFile(font.file);
    font.kind = kind.kind;
    font.glyph = kind.glyph;
    return font;
}

StyleFonts::StyleFonts(const sim::Drawing& drawing,
                       const std::map<std::u16string, GlyphFont>& named) {
    for (const sim::TextStyleData& style : drawing.textStyles)
        fonts_[FoldCase(style.name)] = FontOfStyle(style);
    for (const auto& [name, glyph] : named) {
        StyleFont& font = fonts_[FoldCase(name)];
        font.kind = StyleFont::Kind::Glyph;
        font.glyph = glyph;
    }
}

StyleFont StyleFonts::Of(const std::u16string& styleName) const {
    const auto found = fonts_.find(FoldCase(styleName));
    if (found != fonts_.end())
        return found->second;
    const auto standard = fonts_.find(FoldCase(std::u16string(u"Standard")));
    return standard != fonts_.end() ? standard->second : StyleFont{};
}

}  // namespace navisaz
