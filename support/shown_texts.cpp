/*
 * Lists the texts that carry arguments and fills %1 to %9 in a pattern with UTF-16 arguments.
 */
#include "support/shown_texts.h"

#include "engine/utf8.h"

namespace navisaz::shown {

namespace {

constexpr const char* Parameterised[] = {
    NotAFloat,       NotAnInteger,  UnknownCommand, LinetypeNotFound, FileNotFound,   LayerNotFound,
    LinetypeMissing, StyleNotFound, Undone,         Redone,           ShapeLoaded,    CommandEcho,
    StepChanged,     StepAdded,     StepErased,     NoSuchFile,       CannotOpenFile,
};

}  // namespace

std::span<const char* const> ParameterisedTexts() {
    return Parameterised;
}

std::u16string Fill(std::string_view pattern, std::initializer_list<std::u16string_view> args) {
    const std::u16string text = DecodeUtf8(pattern).text;
    std::u16string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a digit that names a given argument is replaced and any other % is kept, so
        // Fill("%1 of %2", {u"a"}) gives "a of %2", and "%10" becomes the first argument followed
        // by '0'.
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9' &&
            static_cast<std::size_t>(text[i + 1] - u'1') < args.size()) {
            filled += *(args.begin() + (text[i + 1] - u'1'));
            ++i;
        } else {
            filled.push_back(text[i]);
        }
    }
    return filled;
}

}  // namespace navisaz::shown
