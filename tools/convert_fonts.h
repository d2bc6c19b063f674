#pragma once

// Which texts of a drawing hold glyph codes: told by the font file of the text's style. A style
// in a Naskh, Shiraz2 or IPT font holds the codes of that font; a style in another Persian SHX
// font holds codes the program does not know; any other style holds ordinary characters.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "commands/conversions.h"
#include "engine/glyph_fonts.h"
#include "sim/drawing.h"

namespace navisaz {

struct StyleFont {
    using Kind = FontKind;
    Kind kind = Kind::Windows;
    GlyphFont glyph = GlyphFont::Naskh;  // for Kind::Glyph
    std::u16string file;                 // the font file as the style names it
};

// What the font file of a style is (a file name with or without its folder and extension, any
// case; a TrueType font given by its typeface counts as that name with ".ttf").
StyleFont FontOfStyle(std::u16string_view fontFile, std::u16string_view typeface);
StyleFont FontOfStyle(const sim::TextStyleData& style);

// The fonts of a drawing's styles, by folded style name, with the styles the user named taken
// as glyph texts of the font given.
class StyleFonts {
  public:
    StyleFonts(const sim::Drawing& drawing, const std::map<std::u16string, GlyphFont>& named);
    // From the fonts of the styles by name, as the host tells them.
    StyleFonts(const std::map<std::u16string, StyleFont>& fonts,
               const std::map<std::u16string, GlyphFont>& named);
    // The font of the named style; a style the drawing lacks is the host's "Standard" font.
    StyleFont Of(const std::u16string& styleName) const;

  private:
    void Name(const std::map<std::u16string, GlyphFont>& named);
    std::map<std::u16string, StyleFont> fonts_;
};

}  // namespace navisaz
