/*
 * Does the plane arithmetic behind the drawing window: boxes grown corner by corner, projection
 * onto a segment, affine maps with composition and inversion, and the viewport's world-to-screen
 * map. An empty box (its infinite defaults, so left > right) adds and contains nothing. ToScreen
 * and ToWorld both go through WorldToScreen, ToWorld by inverting it, so the two agree.
 */
#include "shell/drawing/plane_geometry.h"

#include <algorithm>
#include <cmath>

namespace navisaz::drawing {

namespace {

// Multiplying the fitted units per pixel by 1.05 leaves the box filling about 95% of the tighter
// screen side.
constexpr double ShowingMargin = 1.05;  // the part of the screen a shown box fills, inverted

}  // namespace

double SegmentParameter(PlanePoint p, PlanePoint a, PlanePoint b) {
    const double abx = b.x - a.x;
    const double aby = b.y - a.y;
    const double length2 = abx * abx + aby * aby;
    // A segment of no length answers 0, its start; the clamp holds points past either end at that
    // end. E.g. p=(5,3), a=(0,0), b=(2,0): t=10/4=2.5, clamped to 1.
    const double t = length2 == 0 ? 0 : ((p.x - a.x) * abx + (p.y - a.y) * aby) / length2;
    return std::clamp(t, 0.0, 1.0);
}

Box Box::Between(PlanePoint a, PlanePoint b) {
    Box box;
    box.Add(a);
    box.Add(b);
    return box;
}

PlanePoint Box::Centre() const {
    if (Empty())
        return {};
    return {(left + right) / 2, (bottom + top) / 2};
}

void Box::Add(PlanePoint p) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
}

void Box::Join(const Box& box) {
    // Without this check the infinite corners of an empty box would stretch this one over the
    // whole plane.
    if (box.Empty())
        return;
    Add({box.left, box.bottom});
    Add({box.right, box.top});
}

Box Box::Grown(double margin) const {
    if (Empty())
        return *this;
    return {left - margin, bottom - margin, right + margin, top + margin};
}

bool Box::Contains(PlanePoint p) const {
    return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
}

bool Box::Contains(const Box& box) const {
    return !box.Empty() && Contains(PlanePoint{box.left, box.bottom}) &&
           Contains(PlanePoint{box.right, box.top});
}

bool Box::Overlaps(const Box& box) const {
    return left < box.right && box.left < right && bottom < box.top && box.bottom < top;
}

Box Affine::MapBox(const Box& box) const {
    Box mapped;
    if (box.Empty())
        return mapped;
    // All four corners, since under a rotation any of them can be the extreme one.
    for (const PlanePoint corner :
         {PlanePoint{box.left, box.bottom}, PlanePoint{box.right, box.bottom},
          PlanePoint{box.left, box.top}, PlanePoint{box.right, box.top}}) {
        mapped.Add(Map(corner));
    }
    return mapped;
}

Affine Affine::Then(const Affine& next) const {
    // Row-vector composition, so Then(next).Map(p) equals next.Map(Map(p)).
    return {m11 * next.m11 + m12 * next.m21,         m11 * next.m12 + m12 * next.m22,
            m21 * next.m11 + m22 * next.m21,         m21 * next.m12 + m22 * next.m22,
            dx * next.m11 + dy * next.m21 + next.dx, dx * next.m12 + dy * next.m22 + next.dy};
}

Affine Affine::Inverted() const {
    const double determinant = m11 * m22 - m12 * m21;
    // A singular map has no inverse; the identity is answered instead.
    if (determinant == 0)
        return {};
    const Affine linear{m22 / determinant, -m12 / determinant, -m21 / determinant,
                        m11 / determinant};
    // The inverse shift is the inverted linear part applied to the shift, negated.
    const PlanePoint shift = linear.Map(PlanePoint{dx, dy});
    return {linear.m11, linear.m12, linear.m21, linear.m22, -shift.x, -shift.y};
}

Affine Viewport::WorldToScreen() const {
    const double scale = 1 / unitsPerPixel;
    // Screen y grows downwards, hence -scale. E.g. centre (10,20), 2 units per pixel, 800×600: the
    // centre maps to (400,300).
    return {scale, 0, 0, -scale, width / 2 - centre.x * scale, height / 2 + centre.y * scale};
}

PlanePoint Viewport::ToScreen(const Point3& world) const {
    return WorldToScreen().Map(Plane(world));
}

Point3 Viewport::ToWorld(PlanePoint screen) const {
    const PlanePoint world = WorldToScreen().Inverted().Map(screen);
    return {world.x, world.y, 0};
}

Viewport Viewport::Showing(const Box& box, double width, double height) {
    Viewport viewport{box.Centre(), 1, width, height};
    if (box.HasArea()) {
        // The larger ratio fits both directions: a 400×100 box in 800×600 gives max(0.5,
        // 0.167)×1.05 = 0.525.
        const double fitted = std::max(box.Width() / width, box.Height() / height) * ShowingMargin;
        if (fitted > 0)
            viewport.unitsPerPixel = fitted;
    }
    return viewport;
}

}  // namespace navisaz::drawing
