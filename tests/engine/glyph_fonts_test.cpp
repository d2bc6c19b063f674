#include "engine/glyph_fonts.h"

#include <gtest/gtest.h>

#include "engine/ipt_decoder.h"
#include "engine/naskh_decoder.h"
#include "engine/shiraz2_decoder.h"
#include "text_helpers.h"

namespace navisaz {
namespace {

// Every row holds together: its name on the command line finds it, its decoder is the font's
// own, its encoder's codes decode back, and the style it writes in uses a file of its family.
TEST(GlyphFonts, EachRowHoldsTogether) {
    struct Expected {
        GlyphFont font;
        const char* name;
        GlyphDecoder decode;
    };
    const Expected rows[] = {{GlyphFont::Naskh, "naskh", NaskhToWindows},
                             {GlyphFont::Shiraz2, "shiraz2", Shiraz2ToWindows},
                             {GlyphFont::Ipt, "ipt", IptToWindows}};
    const std::string typed = testing::Cp1256("خيابان آزادي 12");
    for (const Expected& expected : rows) {
        const GlyphFontRow& row = RowOf(expected.font);
        SCOPED_TRACE(row.commandLineName);
        EXPECT_STREQ(row.commandLineName, expected.name);
        EXPECT_EQ(GlyphFontNamed(row.commandLineName), expected.font);
        EXPECT_EQ(row.decode, expected.decode);
        if (row.encode != nullptr) {
            EXPECT_EQ(row.decode(WidenBytes(CodePage::Windows1256, row.encode(typed))), typed);
            ASSERT_NE(row.defaultFontFile, nullptr);
            const FontFileKind font = KindOfFontFile(row.defaultFontFile);
            EXPECT_EQ(font.kind, FontKind::Glyph);
            EXPECT_EQ(font.glyph, row.font);
        }
    }
    EXPECT_EQ(std::u16string_view(RowOf(GlyphFont::Naskh).defaultStyle), NaskhStyle);
    EXPECT_EQ(GlyphFontNamed("shiraz"), std::nullopt);
    EXPECT_EQ(DecodableFontNames(), (std::vector<std::string>{"naskh", "shiraz2", "ipt"}));
    EXPECT_EQ(EncodableFontNames(), (std::vector<std::string>{"naskh", "ipt"}));
}

}  // namespace
}  // namespace navisaz
