#pragma once

#include <string>
#include <string_view>

namespace navisaz {

// Turns an IPT glyph text, as the host returns it (stored in visual order), back into
// Windows-1256 Persian in logical order: the inverse of WindowsToIpt. Each code unit's glyph byte
// is recovered as for the other fonts, so texts widened with either code page decode alike.
// Never fails.
//
// What the glyph codes cannot tell apart is decoded as a Persian reader of the drawing sees it:
// - A letter's four forms all give the letter; the form followed from its neighbours and carries
//   nothing else.
// - ک and ك share their codes and come back as ک, the letter Persian writes.
// - The encoder copies a character without forms unchanged, and where its byte equals a glyph
//   code the font draws that code's letter; it comes back as that letter. So go Latin B to z and
//   [ \ ] ^ _ ` { | } ~, and from 0xA1 to 0xE2 among others ، ؛ ؟ « » ء أ إ ئ ة × à â: "B" comes
//   back as ا, ؟ as ک, ء as گ.
// - Every other byte comes back as itself (digits, space, ASCII punctuation up to '@', 'A',
//   ZWNJ, tatweel, CR and LF); a code unit with no byte in either code page keeps its low 8 bits.
// - Number runs need no turning: the encoder reversed digits together with everything else, so
//   reversing the whole text puts them, and the order of lines, back.
// - The font has no lam-alef ligature: لا is two glyphs and comes back as two letters.
// - "%%" is not read as the host's escape: the encoder writes none, so a typed "%%" is text.
//
// So IptToWindows(WindowsToIpt(t)) == t for every t without ك and without the copied characters
// that equal glyph codes.
std::string IptToWindows(std::u16string_view text);

}  // namespace navisaz
