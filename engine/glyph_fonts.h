#pragma once

// The fonts whose texts hold glyph codes instead of letters, once for every part of the program
// that writes, reads, draws or converts such texts: which font files belong to each, how typed
// text becomes its codes and back, its name on the command line and the text style the program
// gives its texts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace navisaz {

enum class GlyphFont { Naskh, Shiraz2, Ipt };

// Windows-1256 text to glyph codes, and drawing text back to Windows-1256.
using GlyphEncoder = std::string (*)(std::string_view);
using GlyphDecoder = std::string (*)(std::u16string_view);

struct GlyphFontRow {
    GlyphFont font;
    // The family's font files: every file whose name starts so and ends with the extension (the
    // Naskh family is naskh.shx, naskhc.shx, naskhd.shx, naskhn.shx, ...).
    std::u16string_view filePrefix;
    std::u16string_view extension;
    GlyphEncoder encode;  // none where the program never writes the font
    GlyphDecoder decode;
    const char* commandLineName;
    // The style the program writes this font's texts in, and that style's font file; none where
    // the program never writes the font.
    const char16_t* defaultStyle;
    const char16_t* defaultFontFile;
};

// What a font file holds: ordinary characters (a Windows font, or an SHX font of Latin letters),
// the glyph codes of one of the fonts above, or the codes of a Persian SHX font the program does
// not know (never guessed).
enum class FontKind { Windows, Glyph, UnknownPersian };

struct FontFileKind {
    FontKind kind = FontKind::Windows;
    GlyphFont glyph = GlyphFont::Naskh;  // for FontKind::Glyph
};

// The style the Naskh writers and conversions give their texts.
inline constexpr const char16_t* NaskhStyle = u"farsi";

const GlyphFontRow& RowOf(GlyphFont font);
// The glyph font a name given on the command line stands for ("naskh", "shiraz2", "ipt").
std::optional<GlyphFont> GlyphFontNamed(std::string_view name);
// The font names the command line takes for a font that can be decoded, or encoded.
std::vector<std::string> DecodableFontNames();
std::vector<std::string> EncodableFontNames();

// The file name alone, in lower case, with ".shx" where it has none (as the host reads it).
std::u16string BareFontFile(std::u16string_view file);
// What the font file of a style holds (a file name with or without its folder and extension, any
// case).
FontFileKind KindOfFontFile(std::u16string_view file);
// The same for a style given by its font file and its Windows typeface (set by SetFont): a style
// with a typeface and no file draws with that TrueType font.
FontFileKind KindOfStyleFont(std::u16string_view fontFile, std::u16string_view typeface);
// The font file a style draws with, as KindOfStyleFont reads it.
std::u16string StyleFontFile(std::u16string_view fontFile, std::u16string_view typeface);

// Typed Persian: letters of the Arabic block or its presentation forms.
bool HoldsPersian(std::u16string_view text);

}  // namespace navisaz
