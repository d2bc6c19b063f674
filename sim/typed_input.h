#pragma once

// What the user types where the host asks for a point: coordinates as CAD programs read them, and
// the keywords a prompt offers.

#include <optional>
#include <string>
#include <string_view>

#include "contract/variant.h"

namespace navisaz::sim {

// A point typed at a point prompt, with "." as the decimal separator:
//   x,y  or  x,y,z        absolute
//   @dx,dy  or  @dx,dy,dz relative to the last point
//   @d<angle              polar: d away from the last point, at angle degrees from the x axis
//   d<angle               polar from the origin
//   @                     the last point itself
// Without a last point, relative input counts from the origin. nullopt: not a point.
std::optional<Point3> ParseTypedPoint(std::u16string_view typed, const std::optional<Point3>& last);

// The keyword of a prompt's "[Close/Undo]" list that typed stands for: the whole keyword or its
// capital letters and more ("c", "CL", "close"), in any case. nullopt: none.
std::optional<std::u16string> MatchKeyword(std::u16string_view prompt, std::u16string_view typed);

}  // namespace navisaz::sim
