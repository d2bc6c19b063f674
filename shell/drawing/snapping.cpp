/*
 * Finds the object-snap point nearest the cursor, and applies ortho. FindSnap asks the spatial
 * index for the entities whose boxes meet the aperture square around the cursor, mapped into world
 * coordinates. Candidates then lists each entity's snap points by mode. FindSnap keeps the points
 * whose mode bit is on and whose screen position falls in the square, and picks the closest in
 * screen pixels. Nearest-point candidates compete in a separate slot, which wins only when no
 * other mode found a point.
 */
#include "shell/drawing/snapping.h"

#include <cmath>
#include <vector>

#include "shell/drawing/entity_extents.h"
#include "support/shown_texts.h"

namespace navisaz::drawing {

namespace {

using sim::EntityKind;

// The names are shown in the settings dialog, in the user's language.
constexpr SnapModeInfo Modes[] = {
    {SnapMode::Endpoint, NAVISAZ_SHOWN("navisaz::drawing::SnapSettingsDialog", "Endpoint")},
    {SnapMode::Midpoint, NAVISAZ_SHOWN("navisaz::drawing::SnapSettingsDialog", "Midpoint")},
    {SnapMode::Centre, NAVISAZ_SHOWN("navisaz::drawing::SnapSettingsDialog", "Centre")},
    {SnapMode::Node, NAVISAZ_SHOWN("navisaz::drawing::SnapSettingsDialog", "Node")},
    {SnapMode::Insertion, NAVISAZ_SHOWN("navisaz::drawing::SnapSettingsDialog", "Insertion")},
    {SnapMode::Nearest, NAVISAZ_SHOWN("navisaz::drawing::SnapSettingsDialog", "Nearest")},
};

// Linear interpolation: t of 0 gives a, 1 gives b, and 0.5 the midpoint.
Point3 Between(const Point3& a, const Point3& b, double t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// The points an entity offers to snap to, each with its mode.
void Candidates(const sim::EntityData& e, const Viewport& viewport, PlanePoint cursor,
                std::vector<Snap>& out) {
    switch (e.kind) {
        case EntityKind::Point:
            if (!e.points.empty())
                out.push_back({SnapMode::Node, e.points[0]});
            return;
        case EntityKind::Line:
        case EntityKind::LwPolyline:
        case EntityKind::Leader: {
            std::vector<Point3> points = e.points;
            // Repeating the first vertex at the end makes the closing segment offer an endpoint, a
            // midpoint and a nearest point like the others; with two vertices or fewer, the
            // closing segment would only retrace the existing one.
            if (e.kind == EntityKind::LwPolyline && e.closed && points.size() > 2)
                points.push_back(points.front());
            for (std::size_t i = 0; i < points.size(); ++i) {
                out.push_back({SnapMode::Endpoint, points[i]});
                if (i == 0)
                    continue;
                out.push_back({SnapMode::Midpoint, Between(points[i - 1], points[i], 0.5)});
                // The nearest point is found on the screen: the cursor's parameter along the
                // projected segment is applied to the world endpoints, so the z coordinate is
                // interpolated too.
                const PlanePoint a = viewport.ToScreen(points[i - 1]);
                const PlanePoint b = viewport.ToScreen(points[i]);
                out.push_back({SnapMode::Nearest,
                               Between(points[i - 1], points[i], SegmentParameter(cursor, a, b))});
            }
            return;
        }
        case EntityKind::Circle:
            if (!e.points.empty()) {
                const Point3& c = e.points[0];
                out.push_back({SnapMode::Centre, c});
                // The nearest point lies on the ray from the centre through the cursor, at the
                // radius. For example, centre (0,0), radius 2 and cursor at (3,4) give d 5 and a
                // snap at (1.2,1.6). When the cursor is exactly on the centre, d is 0 and no
                // nearest point is offered.
                const Point3 at = viewport.ToWorld(cursor);
                const double d = std::hypot(at.x - c.x, at.y - c.y);
                if (d > 0)
                    out.push_back({SnapMode::Nearest,
                                   {c.x + e.radius * (at.x - c.x) / d,
                                    c.y + e.radius * (at.y - c.y) / d, c.z}});
            }
            return;
        case EntityKind::Text:
        case EntityKind::MText:
        case EntityKind::Insert:
            out.push_back({SnapMode::Insertion, e.insertion});
            return;
        // Hatches offer no snap points.
        case EntityKind::Hatch:
            return;
    }
}

}  // namespace

std::span<const SnapModeInfo> SnapModes() {
    return Modes;
}

std::optional<Snap> FindSnap(const sim::Drawing& drawing, const Viewport& viewport,
                             PlanePoint cursor, std::uint32_t modes, double aperture,
                             const SpatialIndex* index) {
    // reach is the square of aperture pixels on each side of the cursor, in screen coordinates; it
    // serves both the index query and the per-point check below.
    const Box reach = Box::Between(cursor, cursor).Grown(aperture);
    std::optional<SpatialIndex> own;
    std::vector<std::uint32_t> near;  // every point an entity offers lies in its box
    const SpatialIndex& entities = FittingIndex(drawing, index, own);
    entities.Find(viewport.WorldToScreen().Inverted().MapBox(reach), near);
    std::optional<Snap> best, nearest;
    // The slots start at aperture, so a point in a corner of the square, inside reach but farther
    // than aperture in straight distance, is never taken.
    double bestDistance = aperture, nearestDistance = aperture;
    std::vector<Snap> candidates;
    for (const std::uint32_t i : near) {
        const sim::EntityData& e = *entities.Entity(i);
        candidates.clear();
        Candidates(e, viewport, cursor, candidates);
        for (const Snap& snap : candidates) {
            if ((modes & static_cast<std::uint32_t>(snap.mode)) == 0)
                continue;
            const PlanePoint at = viewport.ToScreen(snap.world);
            if (!reach.Contains(at))
                continue;
            const double distance = std::hypot(at.x - cursor.x, at.y - cursor.y);
            std::optional<Snap>& slot = snap.mode == SnapMode::Nearest ? nearest : best;
            double& slotDistance = snap.mode == SnapMode::Nearest ? nearestDistance : bestDistance;
            // With <=, a later candidate at an equal distance replaces the earlier one, so ties go
            // to the one met last, in drawing order.
            if (distance <= slotDistance) {
                slotDistance = distance;
                slot = snap;
            }
        }
    }
    return best ? best : nearest;
}

// The axis with the larger offset from base is kept; base (0,0) and point (5,3) give (5,0). Equal
// offsets go horizontal, and z always comes from point.
Point3 Orthogonal(const Point3& base, const Point3& point) {
    if (std::fabs(point.x - base.x) >= std::fabs(point.y - base.y))
        return {point.x, base.y, point.z};
    return {base.x, point.y, point.z};
}

}  // namespace navisaz::drawing
