#include "commands/conversions.h"

#include "commands/memo_to_drawing.h"
#include "contract/names.h"
#include "engine/glyph_fonts.h"
#include "engine/mtext_codes.h"
#include "engine/typed_text.h"
#include "support/number_parse.h"
#include "support/records.h"

namespace navisaz {

namespace {

// Literal pieces of the multi-line text codes, in either width of text.
template <typename String>
String Literal(const char* ascii) {
    return String(ascii, ascii + std::char_traits<char>::length(ascii));
}

std::u16string WithoutFontAndColourCodes(std::u16string paragraph);

// Drops the code at position at (up to and including its ";"), putting the cleaned rest before
// the text that stood in front of it.
std::u16string WithoutCode(const std::u16string& text, std::size_t at) {
    const std::size_t end = text.find(u';', at);
    if (end == std::u16string::npos)
        return text.substr(0, at);  // no ";": the rest goes
    return WithoutFontAndColourCodes(text.substr(end + 1)) + text.substr(0, at);
}

// Without its font codes and the colour code "\C2", each code's cleaned rest put before the
// text in front of it.
std::u16string WithoutFontAndColourCodes(std::u16string paragraph) {
    const std::size_t font = paragraph.find(u"\\f");
    if (font != std::u16string::npos)
        paragraph = WithoutCode(paragraph, font);
    const std::size_t colour = paragraph.find(u"\\C2");
    if (colour != std::u16string::npos)
        paragraph = WithoutCode(paragraph, colour);
    return paragraph;
}

// What the conversions report after the number of texts they changed.
constexpr const char16_t* ConvertedToWindowsFont = u"متن به فونت ويندوز تبديل شد";
constexpr const char16_t* ConvertedToNaskh = u"متن به نسخ تبديل شد";
constexpr const char16_t* MultiLineConvertedToNaskh = u"متن چندخطي به نسخ تبديل شد";
constexpr const char16_t* Repaired = u"متن تصحيح شد";
constexpr const char16_t* LeftAlone = u"متن ديگر دست نخورد";
constexpr std::int32_t BackwardFlag = 2;  // of a style's generation flags

// The number of texts a command changed, on the host's command line: a selection that took the
// wrong texts is noticed at once (and undone in one step there).
void ReportCount(tacad& adapter, std::int32_t count, const char16_t* what) {
    adapter.AcadUtil->Prompt(u"\n" + Widen(std::to_string(count)) + u" " + what);
}

// What the font of a text's style holds, as the host tells it; a style the drawing lacks draws
// with an ordinary font.
struct StyleOfText {
    FontFileKind font;
    bool backward = false;
};
StyleOfText StyleOf(AcadTextStyles& styles, const std::u16string& name) {
    try {
        const std::shared_ptr<AcadTextStyle> style = styles.Item(Variant(name));
        return {KindOfStyleFont(style->fontFile(), style->Typeface()),
                (style->TextGenerationFlag() & BackwardFlag) != 0};
    } catch (const HostError&) {
        return {};
    }
}

bool OfFamily(const FontFileKind& font, GlyphFont family) {
    return font.kind == FontKind::Glyph && font.glyph == family;
}

// A multi-line text holds the family's codes when its style's font is of the family or a font
// code in its contents ("\fnaskhd.shx;", "\Fnaskh|c0;") names one of its files.
bool MTextOfFamily(const FontFileKind& styleFont, const std::u16string& contents,
                   GlyphFont family) {
    if (OfFamily(styleFont, family))
        return true;
    for (std::size_t at = contents.find(u'\\');
         at != std::u16string::npos && at + 1 < contents.size();
         at = contents.find(u'\\', at + 1)) {
        if (contents[at + 1] != u'f' && contents[at + 1] != u'F')
            continue;
        const std::size_t end = contents.find_first_of(u"|;", at + 2);
        const std::u16string name = contents.substr(
            at + 2, end == std::u16string::npos ? std::u16string::npos : end - at - 2);
        if (OfFamily(KindOfFontFile(name), family))
            return true;
    }
    return false;
}

// Multi-line text: each paragraph as a single-line text from the insertion point downwards, then
// the multi-line text goes. encode turns a raw paragraph into the new text's contents.
void SplitMText(tacad& adapter, const EntityPtr& mtext, const std::u16string& contents,
                const std::function<std::u16string(const std::u16string&)>& encode,
                const char16_t* style, bool backward) {
    for (const mText& record : ParagraphTexts(contents, PointFromVariant(mtext->InsertionPoint()),
                                              mtext->Height(), mtext->Rotation(), encode, style)) {
        const EntityPtr text = adapter.AddText(record);
        if (text && backward)
            text->put_Backward(true);
    }
    mtext->Delete();
}

// Converts the picked texts of one glyph font family; texts in any other font are left as they
// are (decoding Latin labels or Windows-font Persian as glyph codes would garble them).
void ConvertToWindowsFont(const CommandContext& context, GlyphFont family) {
    const std::unique_ptr<tacad> adapter = context.CreateAdapter();
    if (!adapter->Connected)
        return;
    const GlyphDecoder decode = RowOf(family).decode;
    const std::shared_ptr<AcadSelectionSet> set = adapter->SelectEntities(SelectionMode::Any, "");
    const std::shared_ptr<AcadTextStyles> styles = adapter->AcadDoc->TextStyles();
    PrepareWindowsFontStyle(*styles, context.controls.Text(Control::WindowsFont));
    std::int32_t converted = 0, leftAlone = 0;
    for (std::int32_t i = 0, count = set->Count(); i < count; ++i) {
        const EntityPtr entity = set->Item(Variant(i));
        const std::u16string kind = entity->ObjectName();
        if (kind == u"AcDbText") {
            const StyleOfText style = StyleOf(*styles, entity->StyleName());
            if (!OfFamily(style.font, family)) {
                ++leftAlone;
                continue;
            }
            ++converted;
            // A backward text reaches to the left of its insertion point; drawn forwards now, it
            // is moved back by the share of its diagonal the conversion to Naskh moved it on,
            // so that it stays where it was. That conversion measures the text in the Windows
            // font, and so does this one: measured in Naskh, whose glyphs are not as wide, a text
            // turned to the Windows font and back would not come home.
            const bool backward = entity->Backward() || style.backward;
            entity->put_TextString(DecodedGlyphText(decode, entity->TextString()));
            entity->put_StyleName(WindowsFontStyle);
            entity->put_Backward(false);
            if (backward) {
                Variant low, high;
                entity->GetBoundingBox(low, high);
                const mcoor2d point = NaskhShiftedPoint(
                    PointFromVariant(low), PointFromVariant(high),
                    PointFromVariant(entity->InsertionPoint()), entity->Rotation(), -1);
                entity->put_InsertionPoint(tacad::Point2dToVariant(point));
            }
        } else if (kind == u"AcDbMText") {
            const std::u16string contents = entity->TextString();
            if (contents.empty())
                continue;
            if (!MTextOfFamily(StyleOf(*styles, entity->StyleName()).font, contents, family)) {
                ++leftAlone;
                continue;
            }
            ++converted;
            SplitMText(
                *adapter, entity, contents,
                [decode](const std::u16string& paragraph) {
                    return DecodedParagraph(decode, paragraph);
                },
                WindowsFontStyle, false);
        }
    }
    ReportCount(*adapter, converted, ConvertedToWindowsFont);
    ReportCount(*adapter, leftAlone, LeftAlone);
}

}  // namespace

template <typename String>
std::vector<String> SplitParagraphs(String contents) {
    using Char = typename String::value_type;
    const String breakCode = Literal<String>("\\P");
    std::vector<String> paragraphs;
    const std::size_t open = contents.find(static_cast<Char>('{'));
    if (open != String::npos)
        contents.erase(0, open + 1);
    std::size_t p = contents.find(breakCode);
    while (!contents.empty()) {
        if (p == String::npos)
            p = contents.find(static_cast<Char>('}'));
        if (p == String::npos) {
            paragraphs.push_back(contents);
            contents.clear();
        } else {
            paragraphs.push_back(contents.substr(0, p));
            contents.erase(0, std::min(contents.size(), p + 2));
        }
        p = contents.find(breakCode);
    }
    return paragraphs;
}

std::u16string StripMTextCodes(std::u16string paragraph) {
    return PlainMTextText(WithoutFontAndColourCodes(std::move(paragraph)));
}

template std::vector<std::string> SplitParagraphs(std::string);
template std::vector<std::u16string> SplitParagraphs(std::u16string);

void PrepareWindowsFontStyle(AcadTextStyles& styles, const std::u16string& font) {
    const std::shared_ptr<AcadTextStyle> style = styles.Add(WindowsFontStyle);
    style->SetFont(font, false, false, 0, 1);
    style->put_TextGenerationFlag(0);
}

void PrepareNaskhStyle(AcadTextStyles& styles) {
    const std::shared_ptr<AcadTextStyle> style = styles.Add(NaskhStyle);
    style->put_fontFile(RowOf(GlyphFont::Naskh).defaultFontFile);
    style->put_TextGenerationFlag(2);
}

std::u16string DecodedGlyphText(GlyphDecoder decode, std::u16string_view glyphs) {
    return WidenBytes(CodePage::Windows1256, decode(glyphs));
}

std::u16string DecodedParagraph(GlyphDecoder decode, const std::u16string& paragraph) {
    return DecodedGlyphText(decode, StripMTextCodes(paragraph));
}

std::u16string NaskhParagraph(CodePage page, const std::u16string& paragraph) {
    return TypedTextToNaskh(StripMTextCodes(paragraph), page);
}

std::vector<mText> ParagraphTexts(
    const std::u16string& contents, const Point3& insertion, double height, double rotation,
    const std::function<std::u16string(const std::u16string&)>& convert, const char16_t* style) {
    std::vector<mText> records;
    // The paragraphs step down from the insertion point, the steps added up in long double.
    long double y = insertion.y;
    for (const std::u16string& paragraph : SplitParagraphs(contents)) {
        mText record;
        record.X = insertion.x;
        record.Y = y;
        record.TextString = convert(paragraph);
        record.Height = height;
        record.Rotation = rotation;
        record.StyleName = TypedTextToWindows(style).bytes;
        records.push_back(std::move(record));
        y -= ParagraphPitchInHeights * height;
    }
    return records;
}

mcoor2d NaskhShiftedPoint(const Point3& low, const Point3& high, const Point3& at, double rotation,
                          int direction) {
    const auto shift =
        static_cast<float>(direction * ShiftOfDiagonal * Distance2d(low.x, low.y, high.x, high.y));
    mcoor2d point = MakeCoor2d(at.x, at.y);
    PolarOffsetPoint(point, shift, rotation);
    return point;
}

std::u16string RepairUnicodeEscapes(std::u16string text) {
    // Every pass replaces the first escape; the "%%" code written holds no "\U", so this ends.
    for (std::size_t at = text.find(u"\\U"); at != std::u16string::npos; at = text.find(u"\\U")) {
        const std::u16string digits = text.substr(std::min(text.size(), at + 3), 4);
        const std::int32_t code = StrToInt(u"0x" + digits);
        const int byte = UnicodeToWindowsByte(static_cast<char16_t>(code));
        const std::u16string rest = at + 7 < text.size() ? text.substr(at + 7) : u"";
        text = text.substr(0, at) + u"%%" + Widen(std::to_string(byte)) + rest;
    }
    return text;
}

void ChooseWindowsFont(const CommandContext& context) {
    if (const auto font =
            context.controls.ChooseFont(context.controls.Text(Control::WindowsFont))) {
        context.controls.SetText(Control::WindowsFont, *font);
    }
}

void ConvertNaskhTextsToWindows(const CommandContext& context) {
    ConvertToWindowsFont(context, GlyphFont::Naskh);
}

void ConvertShiraz2TextsToWindows(const CommandContext& context) {
    ConvertToWindowsFont(context, GlyphFont::Shiraz2);
}

void ConvertWindowsTextsToNaskh(const CommandContext& context, TextKind kind) {
    const std::unique_ptr<tacad> adapter = context.CreateAdapter();
    if (!adapter->Connected)
        return;
    const bool multiLine = kind == TextKind::MultiLine;
    const std::shared_ptr<AcadSelectionSet> set = adapter->SelectEntities(SelectionMode::Any, "");
    const std::shared_ptr<AcadTextStyles> styles = adapter->AcadDoc->TextStyles();
    PrepareNaskhStyle(*styles);
    // Only Windows-font texts that hold Persian letters are typed Persian: Latin labels and
    // texts already in a glyph font keep their contents and style.
    const auto typedPersian = [&styles](const EntityPtr& entity, const std::u16string& contents) {
        return StyleOf(*styles, entity->StyleName()).font.kind == FontKind::Windows &&
               HoldsPersian(contents);
    };
    std::int32_t converted = 0, leftAlone = 0;
    for (std::int32_t i = 0, count = set->Count(); i < count; ++i) {
        const EntityPtr entity = set->Item(Variant(i));
        const std::u16string kind = entity->ObjectName();
        if (!multiLine && kind == u"AcDbText") {
            if (!typedPersian(entity, entity->TextString())) {
                ++leftAlone;
                continue;
            }
            ++converted;
            Variant low, high;
            entity->GetBoundingBox(low, high);
            entity->put_TextString(NaskhDrawingText(context.platform, entity->TextString()));
            entity->put_StyleName(NaskhStyle);
            const mcoor2d point =
                NaskhShiftedPoint(PointFromVariant(low), PointFromVariant(high),
                                  PointFromVariant(entity->InsertionPoint()), entity->Rotation());
            entity->put_InsertionPoint(tacad::Point2dToVariant(point));
        } else if (multiLine && kind == u"AcDbMText") {
            const std::u16string contents = entity->TextString();
            if (contents.empty())
                continue;
            if (!typedPersian(entity, contents)) {
                ++leftAlone;
                continue;
            }
            ++converted;
            SplitMText(
                *adapter, entity, contents,
                [&context](const std::u16string& paragraph) {
                    return NaskhParagraph(context.platform.SystemCodePage(), paragraph);
                },
                NaskhStyle, true);
        }
    }
    ReportCount(*adapter, converted, multiLine ? MultiLineConvertedToNaskh : ConvertedToNaskh);
    ReportCount(*adapter, leftAlone, LeftAlone);
}

void RepairEscapedTexts(const CommandContext& context) {
    const std::unique_ptr<tacad> adapter = context.CreateAdapter();
    if (!adapter->Connected)
        return;
    const std::shared_ptr<AcadSelectionSet> set = adapter->SelectEntities(SelectionMode::Any, "");
    std::int32_t repaired = 0;
    for (std::int32_t i = 0, count = set->Count(); i < count; ++i) {
        const EntityPtr entity = set->Item(Variant(i));
        if (entity->ObjectName() != u"AcDbText")
            continue;
        const std::u16string before = entity->TextString();
        const std::u16string after = RepairUnicodeEscapes(before);
        if (after == before)
            continue;  // nothing to mend: not counted, not rewritten
        ++repaired;
        entity->put_TextString(after);
    }
    ReportCount(*adapter, repaired, Repaired);
}

void ReplacePickedTexts(const CommandContext& context) {
    const std::unique_ptr<tacad> adapter = context.CreateAdapter();
    if (!adapter->Connected)
        return;
    const std::shared_ptr<AcadSelectionSet> set = adapter->SelectEntities(SelectionMode::Any, "");
    ReplaceTextsWithLines(context.platform, *set, context.controls.MemoLines());
}

}  // namespace navisaz
