#pragma once

// The commands that bring the memo's Persian text out of the program: into the drawing in the
// Naskh or IPT glyph codes, onto the clipboard, as spelled numbers, or through the lisp writers
// that AutoCAD runs itself.

#include "commands/command_context.h"
#include "commands/memo_to_drawing.h"

namespace navisaz {

// "فارسي نويسي جملات فوق با نسخ": each memo line in Naskh glyph codes, style "farsi".
void WriteMemoAsNaskh(const CommandContext& context);
// The IPT writer: each memo line in IPT glyph codes, style "farsiIPT", always in model space.
void WriteMemoAsIpt(const CommandContext& context);
// The whole memo in IPT glyph codes onto the clipboard.
void CopyMemoAsIpt(const CommandContext& context);
// The number speller: the number field's number in Persian words into the memo.
void SpellNumberIntoMemo(const CommandContext& context);
// The number field's number in Persian words onto the clipboard.
void CopyNumberInWords(const CommandContext& context);
// The lisp writers: "kateb" with the Naskh font, "farsi" with the Sade font.
void StartKatebLispWriter(const CommandContext& context);
void StartFarsiLispWriter(const CommandContext& context);

// Shown after a field's text that is not a number.
inline constexpr const char16_t* NotANumberMessage = u" يک عدد نميباشد";

}  // namespace navisaz
