#pragma once

// Hatch patterns as the standard .pat files define them, and the strokes a pattern makes over an
// area, without Qt: what the drawing window paints inside a hatch's outline.

#include <string>
#include <string_view>
#include <vector>

#include "shell/drawing/plane_geometry.h"

namespace navisaz::drawing {

// One family of parallel lines of a pattern: lines at angle (degrees) through the origin, each
// next one delta.x along and delta.y across; the dashes repeat along them (positive drawn,
// negative left out, 0 a dot; none: a full line).
struct PatternLine {
    double angle = 0;
    PlanePoint origin{};
    PlanePoint delta{};
    std::vector<double> dashes{};
    bool operator==(const PatternLine&) const = default;
};

struct HatchPattern {
    std::string name;  // as the file spells it
    std::string description;
    std::vector<PatternLine> lines;
};

// The patterns of a .pat file. A malformed line raises std::runtime_error naming its number.
std::vector<HatchPattern> ParsePatFile(std::string_view text);

// The pattern of that name (any case), or nullptr.
const HatchPattern* FindPattern(const std::vector<HatchPattern>& patterns, std::string_view name);

// A stroke of a pattern; from == to is a dot.
struct Stroke {
    PlanePoint from, to;
};

// The strokes a pattern turned by angle (radians) and scaled by scale lays over area, in world
// coordinates (the caller clips them to the outline). At most limit strokes: false when the
// pattern needs more (too fine to draw stroke by stroke), and strokes is then incomplete.
bool PatternStrokes(const HatchPattern& pattern, double angle, double scale, const Box& area,
                    std::size_t limit, std::vector<Stroke>& strokes);

}  // namespace navisaz::drawing
