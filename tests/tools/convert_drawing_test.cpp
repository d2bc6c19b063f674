/*
 * Tests the batch drawing converter from style fonts up to whole drawings. FontOfStyle tells glyph
 * fonts from Windows ones. GlyphBytes gets a font's glyph bytes back from however a file stored
 * them. ConvertDrawing turns glyph texts into Windows text, or Windows Persian into Naskh glyphs,
 * and CodePageOnSave picks the page a drawing is saved in. Drawings are built as DXF text with the
 * fixtures and run through ReadDxf, ConvertDrawing and WriteDxf by Converted. The saved text is
 * then read back as entities, or raw tags are looked up by handle with EntityTags.
 */
#include "tools/convert_drawing.h"

#include <gtest/gtest.h>

#include <optional>

#include "contract/names.h"
#include "dxf/dxf_file.h"
#include "dxf/tags.h"
#include "dxf/text_encoding.h"
#include "engine/naskh_decoder.h"
#include "tools/convert_bytes.h"
#include "tools/convert_fixtures.h"
#include "tools/convert_fonts.h"

namespace navisaz {
namespace {

using testing::Cp1256;
using testing::MakeDxf;
using testing::Tags;

// The typed Persian most cases start from. The fixtures encode it into glyph bytes, and the tests
// expect it back after conversion, as Windows-1256 bytes or as UTF-16.
constexpr const char* Typed = "مقطع فونداسيون";

// Widens glyph bytes with a system code page, as a host on that system would, then narrows the
// result to UTF-8, which is what a file holding UTF-8 then contains.
std::string Utf8Of(CodePage page, const std::string& bytes) {
    return Narrow(WidenBytes(page, bytes));
}

TEST(StyleFonts, TellGlyphFontsByTheirFileInAnyCase) {
    using Kind = StyleFont::Kind;
    // The font comes from file and typeface as a style row gives them. Glyph is checked only when
    // kind is Glyph.
    struct Case {
        std::u16string file, typeface;
        Kind kind;
        GlyphFont glyph;
    };
    const Case cases[] = {
        {u"naskhd.shx", u"", Kind::Glyph, GlyphFont::Naskh},
        {u"NASKHS.SHX", u"", Kind::Glyph, GlyphFont::Naskh},
        {u"Naskh", u"", Kind::Glyph, GlyphFont::Naskh},  // no extension: an SHX font
        {u"C:\\Fonts\\naskhn.shx", u"", Kind::Glyph, GlyphFont::Naskh},
        {u"SHIRAZ2.shx", u"", Kind::Glyph, GlyphFont::Shiraz2},
        {u"IBadr.ttf", u"", Kind::Glyph, GlyphFont::Ipt},
        {u"", u"IBadr", Kind::Glyph, GlyphFont::Ipt},  // a TrueType font by its typeface
        {u"sade.shx", u"", Kind::UnknownPersian, GlyphFont::Naskh},
        {u"CHAPI.SHX", u"", Kind::UnknownPersian, GlyphFont::Naskh},
        {u"arial.ttf", u"", Kind::Windows, GlyphFont::Naskh},
        {u"txt", u"", Kind::Windows, GlyphFont::Naskh},
        {u"naskh.ttf", u"", Kind::Windows, GlyphFont::Naskh},  // the family is SHX
        {u"Shiraz2", u"", Kind::Glyph, GlyphFont::Shiraz2},
        {u"shiraz.shx", u"", Kind::Windows, GlyphFont::Naskh},  // not Shiraz2's codes
        {u"ibadr.shx", u"", Kind::Windows, GlyphFont::Naskh},   // the IPT family is TrueType
        {u"", u"Arial", Kind::Windows, GlyphFont::Naskh},
    };
    // Every case uses a style named S, so the name plays no part here. File names match in any
    // case and after a folder, a name without an extension counts as SHX, and an empty file falls
    // back on the typeface. The extension must fit the family (Naskh and Shiraz2 SHX, IPT
    // TrueType), or the font is a Windows one.
    for (const Case& c : cases) {
        const StyleFont font =
            FontOfStyle({.name = u"S", .fontFile = c.file, .typeface = c.typeface});
        EXPECT_EQ(font.kind, c.kind) << Narrow(c.file + c.typeface);
        if (c.kind == Kind::Glyph) {
            EXPECT_EQ(font.glyph, c.glyph) << Narrow(c.file + c.typeface);
        }
    }
}

// The glyph bytes of a Naskh text, however the file holds them, decode to the typed text.
TEST(GlyphBytes, RecoverWhatEachFileHolds) {
    // Each case stores the same glyph bytes the way one kind of file would and decodes them with
    // that file's encoding. GlyphText gets both the raw and the decoded value and must return the
    // glyph bytes, which NaskhToWindows turns back into the typed text.
    const std::string glyphs = testing::NaskhGlyphs(Typed);
    const dxf::TextEncoding utf8(true, "ANSI_1256");
    const dxf::TextEncoding cyrillic(false, "ANSI_1251");
    struct Case {
        const char* name;
        dxf::TextEncoding encoding;
        std::string raw;  // as the file holds the value
        // The code page the user names (the --codepage of the comment below). nullopt leaves
        // GlyphBytes to work out how the text was widened.
        std::optional<int> forced;
    };
    const Case cases[] = {
        {"R2007 and later, widened on a Persian system", utf8,
         Utf8Of(CodePage::Windows1256, glyphs), std::nullopt},
        {"R2007 and later, widened on a Western system", utf8,
         Utf8Of(CodePage::Windows1252, glyphs), std::nullopt},
        {"R2007 and later, widened on a Cyrillic system, told", utf8,
         Narrow(cyrillic.Decode(glyphs)), 1251},
        {"R2007 and later, Persian system told as such", utf8,
         Utf8Of(CodePage::Windows1256, glyphs), 1256},
        {"before R2007, Arabic code page", dxf::TextEncoding(false, "ANSI_1256"), glyphs,
         std::nullopt},
        {"before R2007, Western code page", dxf::TextEncoding(false, "ANSI_1252"), glyphs,
         std::nullopt},
        {"before R2007, Cyrillic code page", cyrillic, glyphs, std::nullopt},
        // Widened on a Western system and saved in Arabic: what Arabic lacks is escaped.
        {"before R2007, escapes", dxf::TextEncoding(false, "ANSI_1256"),
         dxf::TextEncoding(false, "ANSI_1256").Encode(WidenBytes(CodePage::Windows1252, glyphs)),
         std::nullopt},
    };
    // One GlyphBytes per case, since its encoding and forced page differ from case to case.
    for (const Case& c : cases) {
        const GlyphBytes bytes(c.encoding, c.forced);
        const std::u16string text = c.encoding.Decode(c.raw);
        EXPECT_EQ(NaskhToWindows(bytes.GlyphText(c.raw, text)), Cp1256(Typed)) << c.name;
    }
    // The escaped line users of other programs see decodes as they typed it.
    const dxf::TextEncoding arabic(false, "ANSI_1256");
    const std::string seen = arabic.Encode(Widen("lµ\\U+00C7\\U+00BF tâk©hs‹â¢"));
    EXPECT_EQ(NaskhToWindows(GlyphBytes(arabic, std::nullopt).GlyphText(seen, arabic.Decode(seen))),
              Cp1256(Typed));
    // A Cyrillic widening is not guessed: without --codepage it does not decode.
    const std::string cyrillicText = Narrow(cyrillic.Decode(glyphs));
    EXPECT_NE(
        NaskhToWindows(
            GlyphBytes(utf8, std::nullopt).GlyphText(cyrillicText, utf8.Decode(cyrillicText))),
        Cp1256(Typed));
}

// Arabic is taken unless only the Western page accounts for the text. Plain ASCII fits both and so
// gets 1256.
TEST(GlyphBytes, WideningCodePageIsArabicUnlessOnlyWesternFits) {
    const std::string glyphs = testing::NaskhGlyphs(Typed);
    EXPECT_EQ(WideningCodePage(WidenBytes(CodePage::Windows1256, glyphs)), 1256);
    EXPECT_EQ(WideningCodePage(WidenBytes(CodePage::Windows1252, glyphs)), 1252);
    EXPECT_EQ(WideningCodePage(u"plain"), 1256);
}

// The tags of the entity with the handle given, in a DXF text.
std::map<int, std::string> EntityTags(const std::string& dxfText, const std::string& handle) {
    // Returns every tag of the entity that holds the handle, keyed by group code, code 0 with the
    // entity type included.
    const dxf::TagFile tags = dxf::ReadTags(dxfText);
    std::map<int, std::string> found;
    for (std::size_t i = 0; i + 1 < tags.size(); ++i) {
        // Code 5 is the handle; the value is compared with its blanks trimmed.
        if (tags[i].code == 5 && dxf::TrimBlanks(tags[i].value) == handle) {
            std::size_t begin = i;
            // Walks back to the entity's own 0 tag, which opens it.
            while (begin > 0 && tags[begin].code != 0)
                --begin;
            // Collects up to the next 0 tag. emplace keeps the first value when a code repeats. A
            // handle not found leaves the map empty, so a caller's at() throws and the test fails.
            for (std::size_t k = begin; k < tags.size() && (k == begin || tags[k].code != 0); ++k)
                found.emplace(tags[k].code, std::string(tags[k].value));
            break;
        }
    }
    return found;
}

// Returns the first single-line text whose insertion point is within 1e-9 of (x, y) on both axes,
// or nullptr. Multi-line texts never match.
const sim::EntityData* TextAt(const std::vector<sim::EntityRef>& entities, double x, double y) {
    for (const sim::EntityRef& e : entities) {
        if (e->kind == sim::EntityKind::Text && std::abs(e->insertion.x - x) < 1e-9 &&
            std::abs(e->insertion.y - y) < 1e-9)
            return e.get();
    }
    return nullptr;
}

// One style for each glyph family (Naskh, Shiraz2, IPT), one in a Persian SHX font with no known
// codes, and one in a Windows font, each named in upper case.
const std::vector<testing::StyleRow> Styles = {{"NASKHD", "NASKHD.SHX"},
                                               {"SH2", "shiraz2.shx"},
                                               {"IPT", "IBadr.ttf"},
                                               {"SADE", "sade.shx"},
                                               {"LATIN", "arial.ttf"}};

// A drawing before R2007 in the Arabic code page: glyph texts of each font in model space, paper
// space, a block, an attribute definition and an attribute; a text in an unknown Persian font; a
// Latin text and a line that stay.
std::string GlyphDrawing(const std::string& multiLine) {
    const std::string naskh = testing::NaskhGlyphs(Typed);
    // Block PARCEL holds a Naskh text B1 and an attribute definition B2, so conversion must reach
    // inside block definitions.
    const std::string blocks = Tags({{0, "BLOCK"},
                                     {8, "0"},
                                     {2, "PARCEL"},
                                     {70, "2"},
                                     {10, "0.0"},
                                     {20, "0.0"},
                                     {30, "0.0"},
                                     {3, "PARCEL"}}) +
                               testing::TextEntity("B1", "NASKHD", naskh) +
                               testing::AttributeEntity("ATTDEF", "B2", "NASKHD", naskh) +
                               Tags({{0, "ENDBLK"}, {8, "0"}});
    // T4 names its style in lower case and lies in paper space (its last argument). T5 uses the
    // unknown Persian font and T6 the Windows font, so both must stay. I1 references PARCEL and
    // carries attribute A1.
    const std::string entities =
        testing::TextEntity("T1", "NASKHD", naskh, 1, 2) +
        testing::TextEntity("T2", "SH2", testing::Shiraz2Glyphs("سلام دنيا"), 1, 4) +
        testing::TextEntity("T3", "IPT", testing::IptGlyphs("نقشه برداري"), 1, 6) +
        testing::TextEntity("T4", "naskhd", naskh, 1, 8, true) +
        testing::TextEntity("T5", "SADE", "lmn", 1, 10) +
        testing::TextEntity("T6", "LATIN", "Station 12", 1, 12) +
        testing::MTextEntity("M1", "NASKHD", multiLine, 10, 20) +
        Tags({{0, "LINE"},
              {5, "L1"},
              {8, "ROADS"},
              {10, "0.0"},
              {20, "0.0"},
              {30, "0.0"},
              {11, "5.0"},
              {21, "5.0"},
              {31, "0.0"}}) +
        testing::ReferenceWithAttribute("PARCEL", "NASKHD", naskh);
    return MakeDxf("AC1015", "ANSI_1256", Styles, blocks, entities);
}

std::string Converted(const std::string& file, const ConversionOptions& options,
                      DrawingConversion* result = nullptr) {
    const auto drawing = dxf::ReadDxf(file);
    DrawingConversion conversion = ConvertDrawing(drawing, options);
    const std::string saved = dxf::WriteDxf(*drawing, conversion.patches);
    // The patches are applied to the drawing as read, and result takes the conversion only after
    // WriteDxf has used them.
    if (result)
        *result = std::move(conversion);
    return saved;
}

std::string Windows1256(const std::string& utf8Text) {
    return Cp1256(utf8Text.c_str());
}

TEST(ConvertDrawing, GlyphTextsOfEveryKindAndPlaceBecomeWindowsText) {
    const std::string naskh = testing::NaskhGlyphs(Typed);
    // The multi-line text opens with a font code and holds two paragraphs split at \P.
    const std::string file = GlyphDrawing("{\\fArial|b0;" + naskh + "\\P" + naskh + "}");
    DrawingConversion result;
    // windowsFont names the Windows font of the new style farsiWin.
    const std::string saved = Converted(file, {.windowsFont = u"Tahoma"}, &result);
    const auto back = dxf::ReadDxf(saved);
    const std::u16string typed = Widen(Typed);
    struct Expected {
        const char* where;
        const sim::EntityData* text;
        std::u16string contents;
    };
    // The second paragraph sits at y 15, the multi-line text's y 20 less two heights of 2.5.
    const Expected expected[] = {
        {"Naskh in model space", TextAt(back->modelSpace, 1, 2), typed},
        {"Shiraz2", TextAt(back->modelSpace, 1, 4), u"سلام دنيا"},
        {"IPT", TextAt(back->modelSpace, 1, 6), u"نقشه برداري"},
        {"paper space", TextAt(back->paperSpace, 1, 8), typed},
        {"first paragraph", TextAt(back->modelSpace, 10, 20), typed},
        {"second paragraph, two heights lower", TextAt(back->modelSpace, 10, 15), typed},
        {"in the block", back->FindBlock(u"PARCEL")->entities.at(0).get(), typed},
    };
    for (const Expected& e : expected) {
        ASSERT_NE(e.text, nullptr) << e.where;
        EXPECT_EQ(Narrow(e.text->text), Narrow(e.contents)) << e.where;
        EXPECT_EQ(e.text->style, u"farsiWin") << e.where;
        EXPECT_FALSE(e.text->backward) << e.where;
    }
    // The split paragraphs keep the multi-line text's layer; the multi-line text is gone.
    EXPECT_EQ(TextAt(back->modelSpace, 10, 15)->layer, u"NOTES");
    for (const auto& e : back->modelSpace)
        EXPECT_NE(e->kind, sim::EntityKind::MText);
    // Attributes: their own tags changed, in the file's code page.
    for (const char* handle : {"A1", "B2"}) {
        // A1 is I1's attribute and B2 the definition in PARCEL. Codes 1 and 7 are contents and
        // style, and code 2, the tag, must stay NUM.
        const auto tags = EntityTags(saved, handle);
        EXPECT_EQ(tags.at(1), Windows1256(Typed)) << handle;
        EXPECT_EQ(tags.at(7), "farsiWin") << handle;
        EXPECT_EQ(tags.at(2), "NUM") << handle;
    }
    // The unknown Persian font's text is reported, not guessed; Latin text and the line stay.
    EXPECT_EQ(TextAt(back->modelSpace, 1, 10)->text, u"lmn");
    // T5 is the only text skipped, and its reason names the font file.
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0].handle, "T5");
    EXPECT_NE(result.skipped[0].reason.find("sade.shx"), std::string::npos);
    EXPECT_EQ(TextAt(back->modelSpace, 1, 12)->style, u"LATIN");
    // The line's opening tags must appear in the saved text byte for byte.
    const std::string line = Tags({{0, "LINE"}, {5, "L1"}, {8, "ROADS"}});
    EXPECT_NE(saved.find(line), std::string::npos);
    // Five single-line texts are counted: T1 to T4 and B1 in the block, with T5 skipped and T6
    // left alone. A1 counts as ATTRIB and B2 as ATTDEF.
    EXPECT_EQ(result.converted, (std::map<std::string, int>{
                                    {"TEXT", 5}, {"MTEXT", 1}, {"ATTRIB", 1}, {"ATTDEF", 1}}));
    const sim::TextStyleData* style = back->FindTextStyle(u"farsiWin");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->fontFile, u"Tahoma.ttf");  // a Windows font, as the file names it
}

TEST(ConvertDrawing, KeptMultiLineTextHasItsParagraphsConvertedAndItsCodes) {
    const std::string naskh = testing::NaskhGlyphs(Typed);
    // With keepMText the multi-line text stays one entity. Its codes, here a font and a height,
    // are kept, and only the glyph runs between them are converted.
    const std::string saved =
        Converted(GlyphDrawing("{\\fArial|b0;" + naskh + "\\P\\H2.5;" + naskh + "}"),
                  {.windowsFont = u"Arial", .keepMText = true});
    const auto back = dxf::ReadDxf(saved);
    const sim::EntityData* mtext = nullptr;
    for (const auto& e : back->modelSpace) {
        if (e->kind == sim::EntityKind::MText)
            mtext = e.get();
    }
    ASSERT_NE(mtext, nullptr);
    EXPECT_EQ(Narrow(mtext->text),
              std::string("{\\fArial|b0;") + Typed + "\\P\\H2.5;" + Typed + "}");
    EXPECT_EQ(mtext->style, u"farsiWin");
}

TEST(ConvertDrawing, WindowsTextsHoldingPersianBecomeNaskh) {
    const std::string latin = "Station 12";
    // Windows-1256 Persian in a Windows style is what the Naskh target converts.
    const std::string persian = Windows1256("سلام");
    const std::string file =
        MakeDxf("AC1015", "ANSI_1256", Styles, "",
                testing::TextEntity("T1", "LATIN", persian, 0, 0) +
                    testing::TextEntity("T2", "LATIN", latin, 0, 5) +
                    testing::TextEntity("T3", "NASKHD", testing::NaskhGlyphs(Typed), 0, 10) +
                    testing::MTextEntity("M1", "LATIN", persian + "\\P" + persian + "\\P" + persian,
                                         10, 20) +
                    testing::AttributeEntity("ATTRIB", "A1", "LATIN", persian));
    DrawingConversion result;
    const std::string saved = Converted(file, {.target = ConversionTarget::Naskh}, &result);
    const auto back = dxf::ReadDxf(saved);
    // The expected contents as UTF-16, the way ReadDxf gives texts back.
    const std::u16string glyphs = WidenBytes(CodePage::Windows1256, testing::NaskhGlyphs("سلام"));
    // The single-line text moves by 0.94 of its box's diagonal: 4 characters of 0.8 heights,
    // one height high.
    const double shift = static_cast<float>(0.94 * std::hypot(4 * 0.8 * 2.5, 2.5));
    const sim::EntityData* text = TextAt(back->modelSpace, shift, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, glyphs);
    EXPECT_EQ(text->style, u"farsi");
    EXPECT_TRUE(text->backward);
    EXPECT_EQ(TextAt(back->modelSpace, 0, 5)->text, Widen(latin));
    // T3 is glyph text already and keeps its Naskh style.
    EXPECT_EQ(TextAt(back->modelSpace, 0, 10)->style, u"NASKHD");
    // The three paragraphs of M1 become single texts at x 10, each two heights (5) below the one
    // before.
    for (const double y : {20.0, 15.0, 10.0}) {
        const sim::EntityData* paragraph = TextAt(back->modelSpace, 10, y);
        ASSERT_NE(paragraph, nullptr) << y;
        EXPECT_EQ(paragraph->text, glyphs);
        EXPECT_TRUE(paragraph->backward);
    }
    const auto attribute = EntityTags(saved, "A1");
    EXPECT_EQ(attribute.at(1), testing::NaskhGlyphs("سلام"));
    EXPECT_EQ(attribute.at(7), "farsi");
    // Code 71 of 2 is the DXF text generation flag for backward text, the same flag the new farsi
    // style carries.
    EXPECT_EQ(attribute.at(71), "2");
    const sim::TextStyleData* style = back->FindTextStyle(u"farsi");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->fontFile, u"naskhd.shx");
    EXPECT_EQ(style->generationFlag, 2);
}

// A text keeps its place across both conversions: turned Naskh it moves on by the share of its
// diagonal the backward style draws it from, and turned back it moves back, text and attribute
// alike, at any rotation.
TEST(ConvertDrawing, ATextConvertedToNaskhAndBackKeepsItsPlace) {
    const std::string persian = Windows1256("خيابان سلامت");
    for (const double degrees : {0.0, 30.0, 180.0}) {
        std::string text = testing::TextEntity("T1", "LATIN", persian, 40, 60);
        // find stops at the newline that ends the height value, so +1 puts the rotation tag, code
        // 50 in degrees, just before the contents tag.
        text.insert(text.find("\n1\n") + 1, Tags({{50, std::to_string(degrees)}}));
        const std::string file =
            MakeDxf("AC1015", "ANSI_1256", Styles, "",
                    text + testing::AttributeEntity("ATTRIB", "A1", "LATIN", persian));
        const std::string naskh = Converted(file, {.target = ConversionTarget::Naskh});
        const auto there = dxf::ReadDxf(naskh);
        // Only the text lies in model space; the attribute is checked through its tags.
        ASSERT_EQ(there->modelSpace.size(), 1u) << degrees;
        const Point3 moved = there->modelSpace[0]->insertion;
        EXPECT_GT(std::hypot(moved.x - 40, moved.y - 60), 10) << degrees;
        const std::string back = Converted(naskh, {.windowsFont = u"Tahoma"});
        const auto home = dxf::ReadDxf(back);
        const sim::EntityData& e = *home->modelSpace.at(0);
        EXPECT_EQ(e.text, Widen("خيابان سلامت")) << degrees;
        EXPECT_FALSE(e.backward) << degrees;
        // Both ways measure the text in the Windows font, though the glyph string is shorter
        // than the typed one (the lam-alef is one glyph): the way back is the way there.
        EXPECT_LT(std::hypot(e.insertion.x - 40, e.insertion.y - 60), 1e-6) << degrees;
        const auto attribute = EntityTags(back, "A1");
        // The attribute returns to its fixture place (5, 6), and its flag 71 to 0.
        EXPECT_LT(std::hypot(std::stod(attribute.at(10)) - 5, std::stod(attribute.at(20)) - 6),
                  1e-6)
            << degrees;
        EXPECT_EQ(attribute.at(71), "0") << degrees;
    }
}

TEST(ConvertDrawing, StylesTheUserNamesAreDecodedWithTheFontGiven) {
    const std::string file =
        MakeDxf("AC1015", "ANSI_1256", Styles, "",
                testing::TextEntity("T1", "LATIN", testing::NaskhGlyphs(Typed)));
    // namedStyles maps a style to a glyph font. The lower-case name still picks LATIN, whose file
    // alone would make it a Windows font.
    const std::string saved = Converted(file, {.namedStyles = {{u"latin", GlyphFont::Naskh}}});
    EXPECT_EQ(Narrow(TextAt(dxf::ReadDxf(saved)->modelSpace, 0, 0)->text), Typed);
}

TEST(ConvertDrawing, NothingToConvertLeavesTheDrawingAsItWas) {
    const std::string file = MakeDxf("AC1015", "ANSI_1256", Styles, "",
                                     testing::TextEntity("T1", "LATIN", "Station 12"));
    DrawingConversion result;
    // With default options and only Latin text, the saved file must equal the input byte for byte.
    EXPECT_EQ(Converted(file, {}, &result), file);
    EXPECT_FALSE(result.Changed());
}

// The code page a drawing is saved in, by what the host changed in it: the first text is given
// the new contents (none: nothing changed), the second is a note the file holds in its own bytes
// or escapes. Read back, every text is what was written, whatever the page.
TEST(CodePageOnSave, AnOldDrawingTakesTheArabicPageOnlyWhenItsNewTextsNeedIt) {
    // A Persian text given as code points, which the Western page cannot hold.
    const std::u16string persian = u"\u0645\u0642\u0637\u0639 \u0686\u0627\u0647 12";
    struct Case {
        const char* version;
        const char* codePage;
        std::optional<std::u16string> newText;
        std::string note;  // as the file holds it
        const char* written;
    } cases[] = {
        {"AC1015", "ANSI_1252", persian,
         "caf\xE9 12\xB0 \xB1"
         "0.5",
         "ANSI_1256"},
        {"AC1009", "ANSI_1252", persian, "a\\U+000Ab \\U+0645", "ANSI_1256"},  // a line break
        {"AC1018", "ANSI_1252", std::nullopt, "\\U+0645\\U+0642", "ANSI_1252"},
        {"AC1015", "ANSI_1252", u"caf\u00E9", "x", "ANSI_1252"},
        {"AC1015", "ANSI_1252", persian,
         "Stra\xDF"
         "e",
         "ANSI_1252"},  // 1256 lacks the sharp s
        {"AC1015", "ANSI_1256", persian, "\xE3", "ANSI_1256"},
        {"AC1032", "ANSI_1252", persian, "caf\xC3\xA9", "ANSI_1252"},  // UTF-8
    };
    // A Western-page file moves to the Arabic page when its new text is Persian and its note fits
    // there as bytes or \U+ escapes. It stays Western when nothing changed, when the new text fits
    // the Western page, or when the note holds a character the Arabic page lacks. A file already
    // Arabic stays so, and the AC1032 case, whose note is UTF-8, keeps its page name.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.codePage + " " + c.note);
        const std::string file = MakeDxf(c.version, c.codePage, {}, "",
                                         testing::TextEntity("A1", "Standard", "old") +
                                             testing::TextEntity("A2", "Standard", c.note, 0, 10));
        const auto drawing = dxf::ReadDxf(file);
        ASSERT_EQ(drawing->modelSpace.size(), 2u);
        const std::u16string note = drawing->modelSpace[1]->text;
        if (c.newText)
            drawing->modelSpace[0]->text = *c.newText;
        // written is the page the save would declare; a third argument of true keeps the file's
        // own page instead.
        EXPECT_EQ(dxf::CodePageOnSave(*drawing).written, c.written);
        // Kept on request.
        EXPECT_EQ(dxf::CodePageOnSave(*drawing, {}, true).written, c.codePage);
        const std::string saved = dxf::WriteDxf(*drawing);
        const auto back = dxf::ReadDxf(saved);
        // read is the page the saved file declares, and it must be the one chosen for writing.
        EXPECT_EQ(dxf::CodePageOnSave(*back).read, c.written);
        ASSERT_EQ(back->modelSpace.size(), 2u);
        EXPECT_EQ(back->modelSpace[0]->text, c.newText.value_or(u"old"));
        // Whatever the page, the note reads back as it was read at first.
        EXPECT_EQ(back->modelSpace[1]->text, note);
        // Unchanged, the file is written as it was.
        if (!c.newText) {
            EXPECT_EQ(saved, file);
        }
    }
}

}  // namespace
}  // namespace navisaz
