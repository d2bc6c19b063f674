#pragma once

// The viewport in Qt's terms, for the painting and the window: where the drawing is on the
// screen.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include "shell/drawing/plane_geometry.h"

namespace navisaz::drawing {

// World units per pixel and the world point at the view's centre; the y axis points up in the
// world and down on the screen. The mapping itself is the Viewport's.
struct View {
    QPointF centre{0, 0};
    double unitsPerPixel = 1;
    QSizeF size{800, 600};

    bool operator==(const View&) const = default;

    Viewport Plain() const;
    QTransform WorldToScreen() const;
    QPointF ToScreen(const Point3& p) const;
    Point3 ToWorld(const QPointF& screen) const;
    // A view showing all of box with a margin.
    static View Showing(const Box& box, QSizeF size);
};

QTransform ToQt(const Affine& map);
QPointF ToQt(PlanePoint p);
// An empty box is Qt's null rectangle.
QRectF ToQt(const Box& box);
PlanePoint FromQt(QPointF p);

}  // namespace navisaz::drawing
