// The lisp the host's command line reads: where an expression ends, what its elements are, and
// which commands a lisp file defines.

#include <gtest/gtest.h>

#include "contract/names.h"
#include "sim/lisp_reader.h"

namespace navisaz::sim {
namespace {

TEST(LispReader, TheMatchingParenthesisSkipsStringsAndTheirEscapes) {
    struct Case {
        std::u16string_view text;
        std::size_t open;
        std::size_t close;  // the text's length: unbalanced
    };
    const Case cases[] = {
        {u"()", 0, 1},
        {u"(a (b c) d) e", 0, 10},
        {u"(a (b c) d) e", 3, 7},
        {u"(princ \")\")", 0, 10},        // a parenthesis in a string does not close
        {u"(princ \"\\\")\") x", 0, 12},  // nor does an escaped quote end the string
        {u"(a (b)", 0, 6},                // never closed
        {u"(\")", 0, 3},                  // a string never closed
        {u"x (y)", 2, 4},                 // from where it is asked
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchingParenthesis(c.text, c.open), c.close) << Narrow(c.text);
}

TEST(LispReader, AnExpressionSplitsIntoAtomsStringsAndLists) {
    using Kind = LispElement::Kind;
    struct Case {
        std::u16string_view expression;
        std::vector<LispElement> elements;
    };
    const Case cases[] = {
        {u"()", {}},
        {u"(load \"kateb.lsp\")", {{Kind::Atom, u"load"}, {Kind::String, u"kateb.lsp"}}},
        {u"(command \"_.-linetype\" \"\"  \"a b\")",
         {{Kind::Atom, u"command"},
          {Kind::String, u"_.-linetype"},
          {Kind::String, u""},
          {Kind::String, u"a b"}}},
        {u"(while (eq 1 (logand 1 x)) (command \"\"))",
         {{Kind::Atom, u"while"},
          {Kind::List, u"(eq 1 (logand 1 x))"},
          {Kind::List, u"(command \"\")"}}},
        // Blanks of every kind separate; an escape in a string keeps the character after it.
        {u"(princ \t\"say \\\"hi\\\"\"\r\n'x)",
         {{Kind::Atom, u"princ"}, {Kind::String, u"say \"hi\""}, {Kind::Atom, u"'x"}}},
        // An atom ends where a string or list starts.
        {u"(f\"s\"g(h))",
         {{Kind::Atom, u"f"}, {Kind::String, u"s"}, {Kind::Atom, u"g"}, {Kind::List, u"(h)"}}},
        // A stray ")" is an atom of its own; an unclosed string or list takes the rest.
        {u"(a ) b)", {{Kind::Atom, u"a"}, {Kind::Atom, u")"}, {Kind::Atom, u"b"}}},
        {u"(a \"b c)", {{Kind::Atom, u"a"}, {Kind::String, u"b c"}}},
        {u"(a (b c)", {{Kind::Atom, u"a"}, {Kind::List, u"(b c"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LispElements(c.expression), c.elements) << Narrow(c.expression);
}

TEST(LispReader, ALispFileDefinesTheCommandsOfItsCDefuns) {
    struct Case {
        const char* source;
        std::vector<std::u16string> commands;
    };
    const Case cases[] = {
        {"(defun C:Kateb (/ p) (princ))\n(defun helper () nil)\n", {u"KATEB"}},
        {"(DEFUN  c:one()(princ))(defun\n\tc:Two\n(/ a))", {u"ONE", u"TWO"}},
        {"; no commands\n(setq a 1)\n(defun c:", {}},  // a defun cut off names nothing
        {"(defun c:( x)", {}},
        {"(defun cx:a ()) (defun c:b)", {u"B"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefinedCommands(c.source), c.commands) << c.source;
}

}  // namespace
}  // namespace navisaz::sim
