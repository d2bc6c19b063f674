#include "tools/convert_fonts.h"

#include "cad/names.h"
#include "engine/ipt_decoder.h"
#include "engine/naskh_decoder.h"
#include "engine/shiraz2_decoder.h"

namespace navisaz {

namespace {

// Font families by the start of their file names (lower case) and their extension. The Naskh family
// is every naskh*.shx (naskh, naskhc, naskhd, naskhn, naskhs, ...).
struct FontFamily {
    std::u16string_view prefix;
    std::u16string_view extension;
    StyleFont::Kind kind;
    GlyphFont glyph;
};
constexpr FontFamily FontFamilies[] = {
    {u"naskh", u".shx", StyleFont::Kind::Glyph, GlyphFont::Naskh},
    {u"shiraz2", u".shx", StyleFont::Kind::Glyph, GlyphFont::Shiraz2},
    {u"ibadr", u".ttf", StyleFont::Kind::Glyph, GlyphFont::Ipt},
    // Persian SHX fonts whose glyph codes the program does not know: never guessed.
    {u"sade", u".shx", StyleFont::Kind::UnknownPersian, GlyphFont::Naskh},
    {u"chapi", u".shx", StyleFont::Kind::UnknownPersian, GlyphFont::Naskh},
    {u"nacgh", u".shx", StyleFont::Kind::UnknownPersian, GlyphFont::Naskh},
};

struct GlyphFontName {
    GlyphFont font;
    const char* name;
    GlyphDecoder decode;
};
constexpr GlyphFontName GlyphFontNames[] = {
    {GlyphFont::Naskh, "naskh", NaskhToWindows},
    {GlyphFont::Shiraz2, "shiraz2", Shiraz2ToWindows},
    {GlyphFont::Ipt, "ipt", IptToWindows},
};

const GlyphFontName& RowOf(GlyphFont font) {
    for (const GlyphFontName& row : GlyphFontNames) {
        if (row.font == font)
            return row;
    }
    return GlyphFontNames[0];
}

// The file name alone, in lower case, with ".shx" where it has no extension (as the host reads it).
std::u16string BareFontFile(std::u16string file) {
    const std::size_t slash = file.find_last_of(u"/\\");
    if (slash != std::u16string::npos)
        file.erase(0, slash + 1);
    for (char16_t& c : file) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    if (file.find(u'.') == std::u16string::npos && !file.empty())
        file += u".shx";
    return file;
}

}  // namespace

std::optional<GlyphFont> GlyphFontNamed(std::string_view name) {
    for (const GlyphFontName& row : GlyphFontNames) {
        if (name == row.name)
            return row.font;
    }
    return std::nullopt;
}

GlyphDecoder DecoderOf(GlyphFont font) {
    return RowOf(font).decode;
}

const char* NameOf(GlyphFont font) {
    return RowOf(font).name;
}

StyleFont FontOfStyle(const sim::TextStyleData& style) {
    StyleFont font;
    font.file = style.fontFile.empty() && !style.typeface.empty() ? style.typeface + u".ttf"
                                                                  : style.fontFile;
    const std::u16string bare = BareFontFile(font.file);
    for (const FontFamily& family : FontFamilies) {
        if (bare.starts_with(family.prefix) && bare.ends_with(family.extension)) {
            font.kind = family.kind;
            font.glyph = family.glyph;
            break;
        }
    }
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
