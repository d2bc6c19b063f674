/*
 * Reads lisp text only as far as the command line needs it: matching a parenthesis, splitting one
 * form into its top-level elements, and finding the command names a source file defines with
 * defun.
 */
#include "sim/lisp_reader.h"

#include <cctype>

#include "contract/names.h"

namespace navisaz::sim {

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

}  // namespace

// Counts depth from open, which should hold '(', and ignores parentheses inside double-quoted
// strings, where a backslash skips the next character. In (a "(" b), starting from 0, it returns
// 8; unbalanced text gives text.size().
std::size_t MatchingParenthesis(std::u16string_view text, std::size_t open) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (inString && text[i] == u'\\') {
            ++i;
            continue;
        }
        if (text[i] == u'"')
            inString = !inString;
        if (inString)
            continue;
        if (text[i] == u'(')
            ++depth;
        if (text[i] == u')' && --depth == 0)
            return i;
    }
    return text.size();
}

std::vector<LispElement> LispElements(std::u16string_view expression) {
    std::vector<LispElement> elements;
    // Drops the first and last characters without checking them, so expression must be a whole
    // form with its outer parentheses.
    std::u16string_view inner = expression.substr(1, expression.size() - 2);
    std::size_t i = 0;
    while (i < inner.size()) {
        const char16_t c = inner[i];
        if (IsBlank(c)) {
            ++i;
        } else if (c == u'"') {
            std::u16string text;
            ++i;
            while (i < inner.size() && inner[i] != u'"') {
                // A backslash keeps the next character as it is, so \" gives a quote; a string
                // with no closing quote runs to the end.
                if (inner[i] == u'\\' && i + 1 < inner.size())
                    ++i;
                text.push_back(inner[i++]);
            }
            ++i;
            elements.push_back({LispElement::Kind::String, text});
        } else if (c == u'(') {
            const std::size_t start = i;
            const std::size_t close = MatchingParenthesis(inner, i);
            i = close == inner.size() ? close : close + 1;
            elements.push_back(
                {LispElement::Kind::List, std::u16string(inner.substr(start, i - start))});
        } else {
            // An atom; a stray ")" is one of its own, so that the split always moves on.
            const std::size_t start = i++;
            // An atom ends at a space, a parenthesis or a quote; tabs and line breaks do not end
            // it.
            while (c != u')' && i < inner.size() && inner[i] != u' ' && inner[i] != u'(' &&
                   inner[i] != u')' && inner[i] != u'"') {
                ++i;
            }
            elements.push_back(
                {LispElement::Kind::Atom, std::u16string(inner.substr(start, i - start))});
        }
    }
    return elements;
}

std::vector<std::u16string> DefinedCommands(const std::string& source) {
    std::vector<std::u16string> names;
    // Lower-cases a copy byte by byte to find "(defun" in any case. The length stays the same, so
    // offsets found in the copy also index the source.
    std::string folded = source;
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t at = 0;
    while ((at = folded.find("(defun", at)) != std::string::npos) {
        at += 6;
        std::size_t i = at;
        while (i < folded.size() && std::isspace(static_cast<unsigned char>(folded[i])))
            ++i;
        if (folded.compare(i, 2, "c:") != 0)
            continue;
        i += 2;
        const std::size_t start = i;
        while (i < folded.size() && !std::isspace(static_cast<unsigned char>(folded[i])) &&
               folded[i] != '(' && folded[i] != ')') {
            ++i;
        }
        // The name is cut from the source at those offsets and then folded; an empty name, as in
        // "(defun c:()", is skipped.
        if (i > start)
            names.push_back(FoldCase(Widen(source.substr(start, i - start))));
    }
    return names;
}

}  // namespace navisaz::sim
