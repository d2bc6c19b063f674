#pragma once

#include <string>
#include <string_view>

namespace navisaz {

// Turns Windows-1256 Persian into IPT glyph codes in visual order: each letter takes its
// contextual form and the whole result is reversed, so the first typed letter ends at the right.
std::string WindowsToIpt(std::string_view text);

}  // namespace navisaz
