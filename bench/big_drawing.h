#pragma once

// The drawing of 100,000 entities (texts, polylines, points) the benchmarks work on, and its
// larger kin.

#include <filesystem>

#include "sim/drawing.h"

namespace navisaz::bench {

inline constexpr int BigDrawingEntities = 100000;

// Writes the drawing of that many entities as DXF into folder (once per folder) and returns its
// path.
std::filesystem::path BigDrawingFile(const std::filesystem::path& folder,
                                     int entities = BigDrawingEntities);

}  // namespace navisaz::bench
