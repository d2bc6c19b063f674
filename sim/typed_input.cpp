/*
 * This code parses what a user types at a prompt, either as a point or as one of the prompt's
 * keywords. Number trims spaces and reads a whole ASCII number with from_chars, and Split cuts
 * text on one separator. ParseTypedPoint reads absolute or '@'-relative input, in either
 * "distance<angle" or comma form, offsetting from the last point when the input is relative.
 * MatchKeyword compares the typed text with each option between the prompt's square brackets.
 */
#include "sim/typed_input.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

#include "contract/names.h"

namespace navisaz::sim {

namespace {

// Only spaces are trimmed. Any non-ASCII unit gives no number.
std::optional<double> Number(std::u16string_view text) {
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    std::string narrow;
    for (const char16_t c : text) {
        if (c > 0x7F)
            return std::nullopt;
        narrow.push_back(static_cast<char>(c));
    }
    if (narrow.starts_with('+'))
        narrow.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // The whole text must be used and the value must be finite. " 2.5 " gives 2.5, while "2.5x",
    // "" and "inf" give nothing.
    if (narrow.empty() || error != std::errc() || end != narrow.data() + narrow.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// There is always at least one part: "a,,b" gives "a", "", "b", and "" gives one empty part.
std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string_view> parts;
    for (std::size_t at = text.find(separator); at != std::u16string_view::npos;
         at = text.find(separator)) {
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    parts.push_back(text);
    return parts;
}

}  // namespace

std::optional<Point3> ParseTypedPoint(std::u16string_view typed,
                                      const std::optional<Point3>& last) {
    const bool relative = typed.starts_with(u'@');
    if (relative)
        typed.remove_prefix(1);
    // An '@' with no last point is taken relative to the origin.
    const Point3 from = relative && last ? *last : Point3{};
    // "@" alone gives the last point itself.
    if (relative && typed.empty())
        return from;
    // Exactly one '<' means polar form, with the angle in degrees and z kept from the base.
    // "@10<90" from (1,2,3) gives about (1,12,3).
    if (const auto polar = Split(typed, u'<'); polar.size() == 2) {
        const auto distance = Number(polar[0]);
        const auto degrees = Number(polar[1]);
        if (!distance || !degrees)
            return std::nullopt;
        const double angle = *degrees * std::numbers::pi / 180;
        return Point3{from.x + *distance * std::cos(angle), from.y + *distance * std::sin(angle),
                      from.z};
    }
    const auto parts = Split(typed, u',');
    // Two or three numbers are needed, and a missing z is 0. "@3,4" from (1,1,1) gives (4,5,1).
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    double values[3] = {0, 0, 0};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto value = Number(parts[i]);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    return Point3{from.x + values[0], from.y + values[1], from.z + values[2]};
}

std::optional<std::u16string> MatchKeyword(std::u16string_view prompt, std::u16string_view typed) {
    const std::size_t open = prompt.find(u'[');
    // The ']' is looked for only after the '['. Without both, or with nothing typed, there is no
    // match.
    const std::size_t close = prompt.find(u']', open);
    if (open == std::u16string_view::npos || close == std::u16string_view::npos || typed.empty())
        return std::nullopt;
    const std::u16string folded = FoldCase(std::u16string(typed));
    for (const std::u16string_view keyword :
         Split(prompt.substr(open + 1, close - open - 1), u'/')) {
        std::size_t capitals = 0;  // the keyword's short form: its leading capital letters
        while (capitals < keyword.size() && keyword[capitals] >= u'A' && keyword[capitals] <= u'Z')
            ++capitals;
        const std::u16string whole = FoldCase(std::u16string(keyword));
        // The typed text must be at least as long as the short form (and at least 1), and must
        // begin the keyword, with case ignored. The first match in prompt order wins and comes
        // back spelt as in the prompt. In "[Yes/No/eXit]", "y" gives "Yes", and "e" and "ex" give
        // "eXit", but "x" matches nothing.
        if (folded.size() >= std::max<std::size_t>(capitals, 1) && whole.starts_with(folded))
            return std::u16string(keyword);
    }
    return std::nullopt;
}

}  // namespace navisaz::sim
