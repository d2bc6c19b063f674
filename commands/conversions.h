#pragma once

// Rewriting texts already in the drawing: Naskh and Shiraz2 glyph texts into a Windows font,
// Windows-font texts into Naskh, repairing escaped glyph characters, and replacing the contents
// of picked texts with the memo's lines.

#include <string>
#include <vector>

#include "commands/command_context.h"

namespace navisaz {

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

// Removes the font codes ("\f...;") and the colour code "\C2...;" from a paragraph, the cleaned
// rest first and the text before each code after it. A code without its ";" drops the rest of the
// paragraph.
template <typename String>
String StripMTextCodes(String paragraph);

// Every escape "\U+XXXX" becomes the font's "%%" code of the same character.
std::u16string RepairUnicodeEscapes(std::u16string text);

}  // namespace navisaz
