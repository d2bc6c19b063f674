/*
 * Finds the entities under a click or inside a dragged rectangle, measuring in screen pixels. A
 * Picker maps a screen box back to world coordinates, queries its spatial index with it, and keeps
 * what its filter accepts. Nearest then ranks the candidates by a distance chosen per entity kind.
 * InRectangle tests each candidate's screen box.
 */
#include "shell/drawing/picking.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "shell/drawing/entity_extents.h"

namespace navisaz::drawing {

namespace {

using sim::EntityKind;

constexpr double CrossingMargin = 0.5;  // pixels: a crossing takes what runs along its edge
// Inside an entity's box, how much nearer than their distance in pixels points towards its
// middle count.
constexpr double BoxDistanceDivisor = 10;

double Length(double x, double y) {
    return std::hypot(x, y);
}

double SegmentDistance(PlanePoint p, PlanePoint a, PlanePoint b) {
    const double t = SegmentParameter(p, a, b);
    return Length(p.x - (a.x + t * (b.x - a.x)), p.y - (a.y + t * (b.y - a.y)));
}

}  // namespace

// Dragging to the right, or straight up or down, makes a window; dragging to the left makes a
// crossing.
bool IsWindowSelection(PlanePoint from, PlanePoint to) {
    return to.x >= from.x;
}

Picker::Picker(const sim::Drawing& drawing, const Viewport& viewport, sim::EntityFilter accepts,
               const SpatialIndex* index)
    : drawing_(drawing),
      viewport_(viewport),
      accepts_(std::move(accepts)),
      index_(FittingIndex(drawing, index, own_)) {}

std::vector<sim::EntityRef> Picker::Touching(const Box& screen) const {
    std::vector<std::uint32_t> found;
    // An empty filter accepts every entity found.
    index_.Find(viewport_.WorldToScreen().Inverted().MapBox(screen), found);
    std::vector<sim::EntityRef> touching;
    for (const std::uint32_t i : found) {
        const sim::EntityRef& e = index_.Entity(i);
        if (!accepts_ || accepts_(*e))
            touching.push_back(e);
    }
    return touching;
}

Box Picker::ScreenBox(const sim::EntityData& entity) const {
    return viewport_.WorldToScreen().MapBox(WorldBox(drawing_, entity));
}

double Picker::Distance(const sim::EntityData& e, PlanePoint point, double tolerance) const {
    // One pixel beyond the tolerance, so Nearest never takes it.
    const double farAway = tolerance + 1;
    switch (e.kind) {
        case EntityKind::Line:
        case EntityKind::LwPolyline:
        case EntityKind::Leader: {
            std::vector<PlanePoint> points;
            for (const Point3& p : e.points)
                points.push_back(viewport_.ToScreen(p));
            // A closed polyline gets its closing segment. A path of fewer than two points has no
            // segments and stays far away.
            if (e.kind == EntityKind::LwPolyline && e.closed && !points.empty())
                points.push_back(points.front());
            double distance = farAway;
            for (std::size_t i = 1; i < points.size(); ++i)
                distance = std::min(distance, SegmentDistance(point, points[i - 1], points[i]));
            return distance;
        }
        case EntityKind::Circle:
            if (!e.points.empty()) {
                const PlanePoint c = viewport_.ToScreen(e.points[0]);
                // This is the distance to the circumference: a click at the centre of a circle
                // with a radius of 20 pixels is 20 pixels away.
                return std::fabs(Length(point.x - c.x, point.y - c.y) -
                                 e.radius / viewport_.unitsPerPixel);
            }
            break;
        default:
            break;
    }
    // Other kinds, and a circle without a centre, go by their box grown by the tolerance.
    const Box box = ScreenBox(e).Grown(tolerance);
    if (box.Empty() || !box.Contains(point))
        return farAway;
    const PlanePoint c = box.Centre();
    // A point 30 pixels from the box's centre counts as 3, capped at the tolerance.
    return std::min(tolerance, Length(point.x - c.x, point.y - c.y) / BoxDistanceDivisor);
}

sim::EntityRef Picker::Nearest(PlanePoint screen, double tolerance) const {
    sim::EntityRef nearest;
    // Starting at the tolerance drops anything farther out. With <=, the last of equally near
    // candidates wins. When nothing is near enough, the result is empty.
    double nearestDistance = tolerance;
    for (const sim::EntityRef& e : Touching(Box::Between(screen, screen).Grown(tolerance))) {
        const double distance = Distance(*e, screen, tolerance);
        if (distance <= nearestDistance) {
            nearestDistance = distance;
            nearest = e;
        }
    }
    return nearest;
}

std::vector<sim::EntityRef> Picker::InRectangle(PlanePoint from, PlanePoint to) const {
    std::vector<sim::EntityRef> taken;
    const Box area = Box::Between(from, to);
    // A rectangle without area, such as a click without a drag, takes nothing.
    if (!area.HasArea())
        return taken;
    const bool window = IsWindowSelection(from, to);
    // Candidates come from the area grown by the margin, so entities along its edge reach the
    // crossing test.
    for (const sim::EntityRef& e : Touching(area.Grown(CrossingMargin))) {
        const Box box = ScreenBox(*e);
        // A window takes an entity only when its whole screen box lies inside. A crossing takes
        // any entity whose box, grown by the margin, overlaps the area.
        if (window ? area.Contains(box) : area.Overlaps(box.Grown(CrossingMargin)))
            taken.push_back(e);
    }
    return taken;
}

}  // namespace navisaz::drawing
