#pragma once

// How the user's clicks and rectangles on the screen take entities of the active space, without
// Qt: the same rules whatever window the drawing is shown in.

#include <vector>

#include "shell/drawing/plane_geometry.h"
#include "shell/drawing/spatial_index.h"
#include "sim/drawing.h"
#include "sim/operator.h"

namespace navisaz::drawing {

// A rectangle dragged left to right is a window: it takes what lies wholly inside it. Dragged
// right to left it is a crossing: it also takes what it only touches.
bool IsWindowSelection(PlanePoint from, PlanePoint to);

// Picks among the entities of drawing's active space that accepts takes (all, when it is empty),
// as they are shown in viewport. Distances are in pixels. Only the entities the index finds near
// the click or the rectangle are looked at (the picker indexes the drawing itself when given no
// index that still fits it).
class Picker {
  public:
    Picker(const sim::Drawing& drawing, const Viewport& viewport, sim::EntityFilter accepts = {},
           const SpatialIndex* index = nullptr);
    Picker(const Picker&) = delete;
    Picker& operator=(const Picker&) = delete;

    // The entity nearest to a point on the screen, within tolerance, or nullptr. Lines,
    // polylines and leaders are near along their segments, circles along their rim, everything
    // else within its box grown by tolerance (nearer towards its middle). Of two as near, the
    // later, drawn on top, is taken.
    sim::EntityRef Nearest(PlanePoint screen, double tolerance) const;
    // The entities a rectangle dragged from one screen point to another takes, in drawing order.
    // A rectangle without width or height takes nothing.
    std::vector<sim::EntityRef> InRectangle(PlanePoint from, PlanePoint to) const;
    // An entity's box on the screen.
    Box ScreenBox(const sim::EntityData& entity) const;

  private:
    double Distance(const sim::EntityData& entity, PlanePoint screen, double tolerance) const;
    // The entities the filter accepts whose boxes touch a box on the screen, in drawing order.
    std::vector<sim::EntityRef> Touching(const Box& screen) const;

    const sim::Drawing& drawing_;
    Viewport viewport_;
    sim::EntityFilter accepts_;
    std::optional<SpatialIndex> own_;
    const SpatialIndex& index_;
};

}  // namespace navisaz::drawing
