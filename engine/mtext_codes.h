#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace navisaz {

// A piece of a multi-line text's contents: a run of text, a group brace, or a format code
// (a backslash and what the code takes: one character, or everything up to its ";").
struct MTextPiece {
    enum class Kind { Text, Group, Code };
    Kind kind;
    std::u16string_view text;
};

// The contents cut into pieces, in order. A code that runs to its ";" and has none takes the
// rest of the contents.
std::vector<MTextPiece> MTextPieces(std::u16string_view contents);

// What a multi-line text's contents read as plain text on one line: groups and format codes
// dropped, escaped characters ("\\", "\{", "\}") as themselves, the non-breaking space "\~" as a
// space, a stacked fraction "\Sa^b;" as "a/b", and the character codes "\U+XXXX" and "\M+NXXXX"
// kept for the host to read.
std::u16string PlainMTextText(std::u16string_view contents);

}  // namespace navisaz
