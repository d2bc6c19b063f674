/*
 * Adapts the View, kept in Qt types, to the plain Viewport. Each mapping builds a Viewport from
 * the view's fields and converts the result back to Qt, so only the Viewport does the arithmetic.
 */
#include "shell/drawing/view.h"

namespace navisaz::drawing {

Viewport View::Plain() const {
    return {FromQt(centre), unitsPerPixel, size.width(), size.height()};
}

QTransform View::WorldToScreen() const {
    return ToQt(Plain().WorldToScreen());
}

QPointF View::ToScreen(const Point3& p) const {
    return ToQt(Plain().ToScreen(p));
}

Point3 View::ToWorld(const QPointF& screen) const {
    return Plain().ToWorld(FromQt(screen));
}

View View::Showing(const Box& box, QSizeF size) {
    const Viewport shown = Viewport::Showing(box, size.width(), size.height());
    return {ToQt(shown.centre), shown.unitsPerPixel, size};
}

QTransform ToQt(const Affine& map) {
    return QTransform(map.m11, map.m12, map.m21, map.m22, map.dx, map.dy);
}

QPointF ToQt(PlanePoint p) {
    return {p.x, p.y};
}

QRectF ToQt(const Box& box) {
    if (box.Empty())
        return {};
    // The corners are swapped so that the rectangle's y runs from bottom to top, which gives a
    // positive height when the world's top lies above its bottom.
    return QRectF(QPointF(box.left, box.bottom), QPointF(box.right, box.top));
}

PlanePoint FromQt(QPointF p) {
    return {p.x(), p.y()};
}

}  // namespace navisaz::drawing
