#pragma once

// The drawing plane as the drawing window sees it, without Qt: points, boxes, the placements of
// block contents, and the viewport that maps the world onto the screen's pixels.

#include <limits>

#include "support/points.h"

namespace navisaz::drawing {

// An axis-aligned box, grown point by point; a box no point was added to is empty. A box of one
// point (no width, no height) is not empty: it is where that point is.
struct Box {
    double left = std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double top = -std::numeric_limits<double>::infinity();

    static Box Between(PlanePoint a, PlanePoint b);
    bool Empty() const { return left > right; }
    double Width() const { return Empty() ? 0 : right - left; }
    double Height() const { return Empty() ? 0 : top - bottom; }
    // Neither width nor height: an empty box, a point, or a line along an axis.
    bool HasArea() const { return Width() > 0 && Height() > 0; }
    PlanePoint Centre() const;
    void Add(PlanePoint p);
    void Join(const Box& box);  // an empty box adds nothing
    Box Grown(double margin) const;
    // Edges included.
    bool Contains(PlanePoint p) const;
    bool Contains(const Box& box) const;
    // Whether the two share some area: touching edges do not.
    bool Overlaps(const Box& box) const;

    bool operator==(const Box&) const = default;
};

// Where along the segment from a to b the point nearest to p is: 0 at a, 1 at b.
double SegmentParameter(PlanePoint p, PlanePoint a, PlanePoint b);

// A linear map of the plane with a shift, with the coefficients named as QTransform names them:
// x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
struct Affine {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

    PlanePoint Map(PlanePoint p) const {
        return {m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy};
    }
    // The box around the mapped corners.
    Box MapBox(const Box& box) const;
    // This map, and then next.
    Affine Then(const Affine& next) const;
    Affine Inverted() const;
};

// The pixels of the screen the drawing is shown on: the world point at their centre, world units
// per pixel, and their size. The world's y axis points up, the screen's down.
struct Viewport {
    PlanePoint centre{};
    double unitsPerPixel = 1;
    double width = 800;
    double height = 600;

    Affine WorldToScreen() const;
    PlanePoint ToScreen(const Point3& world) const;
    Point3 ToWorld(PlanePoint screen) const;
    // A viewport of the given size showing all of box with a margin; a box without area is shown
    // at one unit per pixel.
    static Viewport Showing(const Box& box, double width, double height);
};

}  // namespace navisaz::drawing
