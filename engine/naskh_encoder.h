#pragma once

#include <string>
#include <string_view>

namespace navisaz {

// Turns one line of Windows-1256 Persian into the glyph codes of the Naskh SHX fonts, in logical
// order (the Naskh text styles draw backwards). Number runs are reversed, lam-alef pairs become
// ligatures, and the codes 0xB0/0xB1 are written as the host's escapes "%%176"/"%%177".
std::string WindowsToNaskh(std::string_view text);

// Whether the Naskh fonts lack a character (a Windows-1256 byte): a Latin letter, or a character
// without a code of its own that the encoder passes through on a code the fonts draw as another
// character (the Arabic comma and question mark, guillemets, '~', '&'). Typed into a Naskh line,
// such a character comes out as another glyph.
bool NaskhFontLacks(unsigned char c);

}  // namespace navisaz
