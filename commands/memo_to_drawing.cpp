/*
 * Turns memo lines into drawing texts: each line is encoded to glyph bytes, widened through the
 * system code page, and placed one line pitch below the previous one from a start point.
 * PlacedLines gives the layout that is used both for the pointer preview of PickWritingStart and
 * for the writing in WriteLinesFrom, so the preview and the written texts line up. The Naskh
 * writers warn once, after writing, about characters the font lacks.
 */
#include "commands/memo_to_drawing.h"

#include "commands/command_context.h"
#include "engine/codepage.h"
#include "engine/naskh_encoder.h"
#include "engine/typed_text.h"
#include "support/shown_texts.h"

namespace navisaz {

namespace {

// Adapts WindowsToNaskh to the GlyphEncoder shape that PlacedLines and WriteLinesFrom take.
std::string NaskhOf(std::string_view line) {
    return WindowsToNaskh(line);
}

// Tells the user, once, which typed characters of the lines the Naskh font does not have: they
// were written, as other glyphs.
void WarnOfCharactersNaskhLacks(Platform& platform, const std::vector<std::u16string>& lines) {
    std::u16string lacking;
    for (const std::u16string& line : lines) {
        for (const char16_t c : line) {
            // Each character is converted alone; one that does not become exactly one byte is not
            // checked. Each lacking character is listed once, in the order first met.
            const std::string byte = TypedWindowsBytes(std::u16string_view(&c, 1));
            if (byte.size() == 1 && NaskhFontLacks(static_cast<unsigned char>(byte[0])) &&
                lacking.find(c) == std::u16string::npos)
                lacking.push_back(c);
        }
    }
    if (!lacking.empty())
        platform.ShowMessage(NaskhLacksMessage + lacking);
}

}  // namespace

std::u16string NaskhDrawingText(Platform& platform, std::u16string_view typed) {
    return TypedTextToNaskh(typed, platform.SystemCodePage());
}

std::u16string JoinMemoLines(const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Breaks go only between lines: no lines give an empty text, and one line gives it
        // unchanged.
        if (i > 0)
            text += u"\r\n";
        text += lines[i];
    }
    return text;
}

std::vector<PlacedText> PlacedLines(Platform& platform, const std::vector<std::u16string>& lines,
                                    double height, GlyphEncoder encode, const char16_t* style) {
    std::vector<PlacedText> placed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string glyphs = encode(TypedWindowsBytes(lines[i]));
        if (glyphs.empty())
            continue;
        placed.push_back(
            {WidenBytes(platform.SystemCodePage(), glyphs), 0,
             -(static_cast<double>(i) * height * static_cast<double>(LinePitchInHeights)), height,
             style});
    }
    return placed;
}

void WriteLinesFrom(Platform& platform, const std::vector<std::u16string>& lines,
                    const Point3& start, double height, GlyphEncoder encode, const char16_t* style,
                    const std::function<AcadBlock&()>& space) {
    for (const PlacedText& line : PlacedLines(platform, lines, height, encode, style)) {
        EntityPtr text;
        try {
            // space() is called anew for each line, so the block is looked up again for every
            // text.
            text = space().AddText(
                line.text, tacad::MakePoint(start.x + line.dx, start.y + line.dy, 0), height);
        } catch (const HostError& error) {
            // The height is passed on as typed, and the host refuses one that is not positive.
            throw StepFailed(height > 0 ? shown::TextNotWritten : shown::TextHeightNotPositive,
                             error);
        }
        text->put_StyleName(style);
    }
}

Point3 PickWritingStart(tacad& adapter, Platform& platform,
                        const std::vector<PlacedText>& preview) {
    // The preview shows while shown is alive, through the prompt, and is taken down on return or
    // when GetPoint raises.
    const TextsAtPointer shown(platform, preview);
    Point3 start;
    adapter.GetPoint(start, TypedWindowsBytes(PointPrompt), true);
    return start;
}

AcadBlock& ActiveSpaceBlock(tacad& adapter) {
    return adapter.AcadDoc->ActiveSpace() == SpaceCode::ModelSpace
               ? *adapter.AcadModel.operator->()
               : *adapter.AcadPaper.operator->();
}

std::vector<PlacedText> NaskhLines(Platform& platform, const std::vector<std::u16string>& lines,
                                   double height) {
    return PlacedLines(platform, lines, height, NaskhOf, NaskhStyle);
}

void WriteLinesAsNaskh(tacad& adapter, Platform& platform, const std::vector<std::u16string>& lines,
                       const Point3& start, double height) {
    WriteLinesFrom(platform, lines, start, height, NaskhOf, NaskhStyle,
                   [&adapter]() -> AcadBlock& { return ActiveSpaceBlock(adapter); });
    WarnOfCharactersNaskhLacks(platform, lines);
}

void ReplaceTextsWithLines(Platform& platform, AcadSelectionSet& set,
                           const std::vector<std::u16string>& lines) {
    for (std::int32_t i = 0, count = set.Count(); i < count; ++i) {
        const EntityPtr entity = set.Item(Variant(i));
        if (entity->ObjectName() != u"AcDbText")
            continue;
        const auto index = static_cast<std::size_t>(i);
        entity->put_TextString(
            NaskhDrawingText(platform, index < lines.size() ? lines[index] : u""));
    }
    WarnOfCharactersNaskhLacks(platform, lines);
}

}  // namespace navisaz
