/*
 * Turns a tag's value into a finite real, a 32-bit whole number or one coordinate of a point. A
 * value that is not the number asked for raises DxfError with a line number and an excerpt of the
 * value. Integer builds on Number, so every check Number makes applies to both.
 */
#include "dxf/tag_values.h"

#include <charconv>
#include <cmath>
#include <string>

#include "contract/names.h"
#include "dxf/dxf_error.h"
#include "dxf/group_codes.h"

namespace navisaz::dxf {

double Number(const Tag& tag) {
    // Blanks around the value are trimmed first, and all of the rest must parse: an empty value or
    // 1.5x raises; it is not read as 0 or 1.5.
    const std::string_view text = TrimBlanks(tag.value);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw DxfError(tag.line + 1, "value " + Excerpt(tag.value) + " of group code " +
                                         std::to_string(tag.code) + " is not a number");
    }
    if (!std::isfinite(value)) {  // "nan" and "inf" parse, but no drawing has such a value
        throw DxfError(tag.line + 1, "value " + Excerpt(tag.value) + " of group code " +
                                         std::to_string(tag.code) + " is not a finite number");
    }
    return value;
}

std::int32_t Integer(const Tag& tag) {
    const double value = Number(tag);
    // Any real with no fraction passes: 3.0 gives 3, while 3.5 or 3e10 raise. The bound is
    // 2147483647 on either side, so -2147483648 raises too.
    if (value != std::floor(value) || std::fabs(value) > 2147483647.0) {
        throw DxfError(tag.line + 1, "value " + Excerpt(tag.value) + " of group code " +
                                         std::to_string(tag.code) + " is not a whole number");
    }
    return static_cast<std::int32_t>(value);
}

// With base 10, code 10 sets x, 20 sets y and 30 sets z. A tag of any other code leaves p
// untouched and returns false, so the caller can try its other fields.
bool PointCoordinate(const Tag& tag, int base, Point3& p) {
    if (tag.code == base) {
        p.x = Number(tag);
    } else if (tag.code == group::YOf(base)) {
        p.y = Number(tag);
    } else if (tag.code == group::ZOf(base)) {
        p.z = Number(tag);
    } else {
        return false;
    }
    return true;
}

}  // namespace navisaz::dxf
