/*
 * Keeps one table row per glyph font and answers questions from that table: the row of a font, the
 * font of a command-line name, the names that have a decoder or an encoder, and what a font file
 * holds. Before matching, BareFontFile drops the folder, lowercases A–Z and adds ".shx" when the
 * name has no dot. The name is then matched by prefix and extension, first against the rows in
 * table order, then against the unknown Persian SHX prefixes. HoldsPersian is separate: it looks
 * only at code units.
 */
#include "engine/glyph_fonts.h"

#include <algorithm>

#include "engine/ipt_decoder.h"
#include "engine/ipt_encoder.h"
#include "engine/naskh_decoder.h"
#include "engine/naskh_encoder.h"
#include "engine/shiraz2_decoder.h"

namespace navisaz {

namespace {

// Order matters: RowOf falls back to the first row, and KindOfFontFile takes the first row whose
// prefix and extension match.
constexpr GlyphFontRow GlyphFonts[] = {
    {GlyphFont::Naskh, u"naskh", u".shx", WindowsToNaskh, NaskhToWindows, "naskh", NaskhStyle,
     u"naskhd.shx"},
    {GlyphFont::Shiraz2, u"shiraz2", u".shx", nullptr, Shiraz2ToWindows, "shiraz2", nullptr,
     nullptr},
    {GlyphFont::Ipt, u"ibadr", u".ttf", WindowsToIpt, IptToWindows, "ipt", u"farsiIPT",
     u"IBadr.ttf"},
};

// Persian SHX fonts whose glyph codes the program does not know.
constexpr std::u16string_view UnknownPersianFonts[] = {u"sade", u"chapi", u"nacgh"};
constexpr std::u16string_view ShxExtension = u".shx";

// Names come in row order. DecodableFontNames gives naskh, shiraz2, ipt; EncodableFontNames leaves
// out shiraz2, whose encode is null.
std::vector<std::string> NamesOf(bool (*wanted)(const GlyphFontRow&)) {
    std::vector<std::string> names;
    for (const GlyphFontRow& row : GlyphFonts) {
        if (wanted(row))
            names.emplace_back(row.commandLineName);
    }
    return names;
}

}  // namespace

const GlyphFontRow& RowOf(GlyphFont font) {
    for (const GlyphFontRow& row : GlyphFonts) {
        if (row.font == font)
            return row;
    }
    // A value found in no row gets the Naskh row rather than an error.
    return GlyphFonts[0];
}

std::optional<GlyphFont> GlyphFontNamed(std::string_view name) {
    for (const GlyphFontRow& row : GlyphFonts) {
        if (name == row.commandLineName)
            return row.font;
    }
    return std::nullopt;
}

std::vector<std::string> DecodableFontNames() {
    return NamesOf([](const GlyphFontRow& row) { return row.decode != nullptr; });
}

std::vector<std::string> EncodableFontNames() {
    return NamesOf([](const GlyphFontRow& row) { return row.encode != nullptr; });
}

std::u16string BareFontFile(std::u16string_view file) {
    const std::size_t slash = file.find_last_of(u"/\\");
    // Both separators are searched, so "C:\Fonts/NASKHD" becomes "naskhd" and then "naskhd.shx";
    // only A–Z are lowercased.
    std::u16string bare(slash == std::u16string_view::npos ? file : file.substr(slash + 1));
    for (char16_t& c : bare) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    // An empty name stays empty instead of becoming ".shx", and a name with a dot anywhere gets
    // nothing added.
    if (bare.find(u'.') == std::u16string::npos && !bare.empty())
        bare += ShxExtension;
    return bare;
}

FontFileKind KindOfFontFile(std::u16string_view file) {
    const std::u16string bare = BareFontFile(file);
    for (const GlyphFontRow& row : GlyphFonts) {
        // For example, "IBadr.TTF" becomes "ibadr.ttf" and matches the Ipt row, while "naskh.ttf"
        // matches no row, because the Naskh extension is .shx.
        if (bare.starts_with(row.filePrefix) && bare.ends_with(row.extension))
            return {FontKind::Glyph, row.font};
    }
    for (const std::u16string_view prefix : UnknownPersianFonts) {
        if (bare.starts_with(prefix) && bare.ends_with(ShxExtension))
            return {FontKind::UnknownPersian, GlyphFont::Naskh};
    }
    // A file that matches nothing counts as FontKind::Windows.
    return {};
}

std::u16string StyleFontFile(std::u16string_view fontFile, std::u16string_view typeface) {
    // With neither a file nor a typeface the result is empty, which KindOfFontFile reads as
    // Windows.
    if (fontFile.empty() && !typeface.empty())
        return std::u16string(typeface) + u".ttf";
    return std::u16string(fontFile);
}

FontFileKind KindOfStyleFont(std::u16string_view fontFile, std::u16string_view typeface) {
    return KindOfFontFile(StyleFontFile(fontFile, typeface));
}

bool HoldsPersian(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), [](char16_t u) {
        // The ranges are the Arabic block, presentation forms A (U+FB50–U+FDFF) and B
        // (U+FE70–U+FEFF); a single such unit is enough.
        return (u >= 0x0600 && u <= 0x06FF) || (u >= 0xFB50 && u <= 0xFDFF) ||
               (u >= 0xFE70 && u <= 0xFEFF);
    });
}

}  // namespace navisaz
