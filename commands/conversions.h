#pragma once

// Rewriting texts already in the drawing: Naskh and Shiraz2 glyph texts into a Windows font,
// Windows-font texts into Naskh, repairing escaped glyph characters, and replacing the contents
// of picked texts with the memo's lines.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_context.h"
#include "contract/variant.h"
#include "engine/codepage.h"
#include "engine/glyph_fonts.h"
#include "support/records.h"

namespace navisaz {

// The styles the conversions give the texts they convert, and how they place them.
inline constexpr const char16_t* WindowsFontStyle = u"farsiWin";
inline constexpr long double ParagraphPitchInHeights = 2.0L;  // between split paragraphs
inline constexpr long double ShiftOfDiagonal = 0.94L;         // a text turned Naskh moves by this

// The style a conversion gives the texts it converts, set up (made, or set again) in the drawing:
// "farsiWin" in the Windows font, or "farsi" in the Naskh font drawn backwards.
void PrepareWindowsFontStyle(AcadTextStyles& styles, const std::u16string& font);
void PrepareNaskhStyle(AcadTextStyles& styles);

// A glyph text as the Windows-font text it stands for.
std::u16string DecodedGlyphText(GlyphDecoder decode, std::u16string_view glyphs);
// A multi-line text's paragraph, its font and colour codes stripped, decoded or turned Naskh (its
// glyph codes widened with page).
std::u16string DecodedParagraph(GlyphDecoder decode, const std::u16string& paragraph);
std::u16string NaskhParagraph(CodePage page, const std::u16string& paragraph);

// The single-line texts a multi-line text's contents become: one record per paragraph, made
// by convert, from the insertion point down by the paragraph pitch (along Y, whatever the
// rotation), with the multi-line text's height and rotation, in style.
std::vector<mText> ParagraphTexts(
    const std::u16string& contents, const Point3& insertion, double height, double rotation,
    const std::function<std::u16string(const std::u16string&)>& convert, const char16_t* style);

// Where a single-line text turned Naskh (drawn backwards from its insertion point) goes: moved
// by a share of its bounding box's diagonal along its rotation (direction -1: back again, for a
// Naskh text turned forwards).
mcoor2d NaskhShiftedPoint(const Point3& low, const Point3& high, const Point3& at, double rotation,
                          int direction = 1);

void ChooseWindowsFont(const CommandContext& context);           // choose the Windows font
void ConvertNaskhTextsToWindows(const CommandContext& context);  // Naskh texts to the Windows font
void ConvertShiraz2TextsToWindows(
    const CommandContext& context);  // Shiraz2 texts to the Windows font
// Which texts a conversion to Naskh takes.
enum class TextKind { SingleLine, MultiLine };
// Windows-font texts of the given kind to Naskh.
void ConvertWindowsTextsToNaskh(const CommandContext& context, TextKind kind);
void RepairEscapedTexts(const CommandContext& context);  // repair escaped glyph characters
void ReplacePickedTexts(const CommandContext& context);  // replace the contents of picked texts

// The paragraphs of a multi-line text's contents: after the first "{", split at "\P", the last
// one ended by "}" (which also drops the character after it).
template <typename String>
std::vector<String> SplitParagraphs(String contents);

// A paragraph of a multi-line text as the plain text of a single-line one. The font codes
// ("\f...;") and the colour code "\C2...;" go first, the cleaned rest put before the text in
// front of each code; a code without its ";" drops the rest of the paragraph. Then every other
// format code and group brace goes too, escaped characters standing for themselves: left in,
// they would be read as glyph codes and drawn as letters.
std::u16string StripMTextCodes(std::u16string paragraph);

// Every escape "\U+XXXX" becomes the font's "%%" code of the same character.
std::u16string RepairUnicodeEscapes(std::u16string text);

}  // namespace navisaz
