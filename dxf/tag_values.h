#pragma once

// A tag's value as the number it holds; a value that is not one is the file's error, with its
// line.

#include <cstdint>

#include "contract/variant.h"
#include "dxf/tags.h"

namespace navisaz::dxf {

// A finite real number.
double Number(const Tag& tag);
// A whole number that fits in 32 bits.
std::int32_t Integer(const Tag& tag);
// Sets the coordinate of p that tag carries when its code is base (x), base + 10 (y) or
// base + 20 (z); true when it did.
bool PointCoordinate(const Tag& tag, int base, Point3& p);

}  // namespace navisaz::dxf
