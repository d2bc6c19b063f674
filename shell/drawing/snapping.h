#pragma once

// Object snaps: where the host asks for a point, the cursor is drawn to the exact points of the
// entities near it (their ends, middles, survey points, insertion points, centres, or the nearest
// point on them), and ortho keeps it horizontal or vertical from the base point. Without Qt.

#include <cstdint>
#include <optional>
#include <span>

#include "shell/drawing/plane_geometry.h"
#include "shell/drawing/spatial_index.h"
#include "sim/drawing.h"

namespace navisaz::drawing {

// The snap modes, by the bits a CAD program's OSMODE gives them.
enum class SnapMode : std::uint32_t {
    Endpoint = 1,
    Midpoint = 2,
    Centre = 4,
    Node = 8,
    Insertion = 64,
    Nearest = 512,
};

struct SnapModeInfo {
    SnapMode mode;
    const char* name;  // as the settings and the marker's tip name it
};
// Every mode, in the order a settings dialog lists them.
std::span<const SnapModeInfo> SnapModes();
inline constexpr std::uint32_t DefaultSnapModes = 1 | 2 | 4 | 8 | 64;

struct Snap {
    SnapMode mode;
    Point3 world;
};

// The snap nearest to the cursor among the active space's entities, within aperture pixels, of
// the modes the bits of modes turn on. A nearest-point snap is taken only where no other mode has
// a point within the aperture. Only the entities the index finds near the cursor are looked at.
std::optional<Snap> FindSnap(const sim::Drawing& drawing, const Viewport& viewport,
                             PlanePoint cursor, std::uint32_t modes, double aperture,
                             const SpatialIndex* index = nullptr);

// Ortho: point moved onto the horizontal or the vertical through base, whichever is nearer.
Point3 Orthogonal(const Point3& base, const Point3& point);

}  // namespace navisaz::drawing
