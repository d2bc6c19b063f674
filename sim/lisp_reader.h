#pragma once

// What the host's command line understands of lisp: where an expression ends, its top-level
// elements, and the commands a lisp file defines. Only reading; the command line decides what
// each form does.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace navisaz::sim {

// The position of the parenthesis that closes the one at open (parentheses inside strings do not
// count; a backslash in a string takes the character after it, as LispElements does), or the
// text's length when none does.
std::size_t MatchingParenthesis(std::u16string_view text, std::size_t open);

// One top-level element of a lisp expression: an atom, a string (without its quotes and
// escapes) or a nested expression (with its parentheses).
struct LispElement {
    enum class Kind { Atom, String, List } kind;
    std::u16string text;

    bool operator==(const LispElement&) const = default;
};

// Splits an expression, from its opening parenthesis to its closing one, "(f a "b" (g c))" into
// its top-level elements. Whatever lies between the two, it ends: a stray ")" is an atom of its
// own and an unclosed string or expression runs to the end.
std::vector<LispElement> LispElements(std::u16string_view expression);

// The names (upper case) of the commands a lisp file's source defines with (defun c:NAME ...), in
// the order it defines them.
std::vector<std::u16string> DefinedCommands(const std::string& source);

}  // namespace navisaz::sim
