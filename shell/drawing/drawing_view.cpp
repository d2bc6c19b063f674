#include "shell/drawing/drawing_view.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "shell/drawing/drawing_window.h"
#include "shell/drawing/picking.h"
#include "shell/drawing/renderer.h"

namespace navisaz::drawing {

namespace {

constexpr double ClickPixels = 4;  // a press and release closer than this is a click
constexpr double ZoomStep = 1.2;
// A picture too slow to draw at every step of the wheel is drawn once the wheel has rested this
// long.
constexpr int WheelRestMs = 150;
constexpr double MarkerPixels = 6;  // half the width of a snap marker

// The marker of a snap mode, as CAD programs draw them: a square at an end, a triangle at a
// middle, a circle at a centre, a circle with a cross at a node, a square with a corner at an
// insertion point, an hourglass at the nearest point.
void DrawSnapMarker(QPainter& painter, SnapMode mode, QPointF at) {
    const double r = MarkerPixels;
    const QRectF box(at.x() - r, at.y() - r, 2 * r, 2 * r);
    painter.setPen(QPen(QColor(230, 140, 0), 2));
    painter.setBrush(Qt::NoBrush);
    switch (mode) {
        case SnapMode::Endpoint:
            painter.drawRect(box);
            break;
        case SnapMode::Midpoint:
            painter.drawPolygon(
                QPolygonF({box.bottomLeft(), box.bottomRight(), QPointF(at.x(), box.top())}));
            break;
        case SnapMode::Centre:
            painter.drawEllipse(box);
            break;
        case SnapMode::Node:
            painter.drawEllipse(box);
            painter.drawLine(box.topLeft(), box.bottomRight());
            painter.drawLine(box.topRight(), box.bottomLeft());
            break;
        case SnapMode::Insertion:
            painter.drawPolyline(QPolygonF({box.topLeft(), QPointF(at.x(), box.top()), at,
                                            QPointF(box.right(), at.y()), box.bottomRight(),
                                            box.bottomLeft(), box.topLeft()}));
            break;
        case SnapMode::Nearest:
            painter.drawPolygon(
                QPolygonF({box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}));
            break;
    }
}

}  // namespace

DrawingView::DrawingView(DrawingWindow& window) : QWidget(&window), window_(window) {
    setMouseTracking(true);
    setMinimumSize(200, 150);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    redrawTimer_.setSingleShot(true);
    redrawTimer_.setInterval(WheelRestMs);
    connect(&redrawTimer_, &QTimer::timeout, this, &DrawingView::Redraw);
}

void DrawingView::ZoomExtents() {
    view_ = View::Showing(Index().Extents(), size());
    Redraw();
}

void DrawingView::DrawingChanged() {
    index_.reset();
    Redraw();
}

void DrawingView::Redraw() {
    redrawTimer_.stop();
    stale_ = true;
    update();
}

const SpatialIndex& DrawingView::Index() {
    if (!index_ || !index_->Fits(window_.drawing()))
        index_.emplace(window_.drawing());
    return *index_;
}

void DrawingView::Render() {
    QElapsedTimer timer;
    timer.start();
    picture_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    picture_.fill(Qt::white);
    QPainter painter(&picture_);
    Renderer(window_.drawing(), &Index())
        .ShowingLineweights(window_.aids().lineweightsShown)
        .Draw(painter, view_, window_.picked());
    pictureView_ = view_;
    stale_ = false;
    renderNs_ = timer.nsecsElapsed();
}

void DrawingView::FollowPlacement() {
    const QRectF now(mapTo(window(), QPoint(0, 0)), QSizeF(size()));
    if (!placed_.isEmpty() && now != placed_) {
        // Every world point keeps its place in the window: the centre moves with the view's.
        const QPointF shift = now.center() - placed_.center();
        view_.centre += QPointF(shift.x() * view_.unitsPerPixel, -shift.y() * view_.unitsPerPixel);
    }
    placed_ = now;
    view_.size = size();
}

void DrawingView::paintEvent(QPaintEvent*) {
    FollowPlacement();  // a parent may have moved it within the window since
    if (stale_ || picture_.size() != size())
        Render();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (pictureView_ == view_) {
        painter.drawImage(QPointF(0, 0), picture_);
    } else {
        // The picture moved and scaled to where the view has gone since it was drawn.
        painter.save();
        painter.setTransform(pictureView_.WorldToScreen().inverted() * view_.WorldToScreen());
        painter.drawImage(QPointF(0, 0), picture_);
        painter.restore();
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    const auto question = window_.question();
    if (question == DrawingWindow::Question::Point && pointerInside_) {
        const std::optional<Snap> snap = window_.SnapAt(cursor_);
        const QPointF at =
            snap || window_.aids().orthoOn ? view_.ToScreen(window_.PointAt(cursor_)) : cursor_;
        if (window_.base()) {
            painter.setPen(QPen(QColor(0, 120, 255), 1, Qt::DashLine));
            painter.drawLine(view_.ToScreen(*window_.base()), at);  // the rubber band
        }
        if (snap)
            DrawSnapMarker(painter, snap->mode, at);
        // What the command is about to write, where the click would put it.
        Renderer(window_.drawing()).DrawLoose(painter, view_, window_.TextsAt(view_.ToWorld(at)));
    }
    if (question == DrawingWindow::Question::Selection && pressAt_) {
        const bool window = IsWindowSelection(FromQt(*pressAt_), FromQt(cursor_));
        painter.setPen(QPen(window ? QColor(0, 90, 255) : QColor(0, 160, 60), 1,
                            window ? Qt::SolidLine : Qt::DashLine));
        painter.setBrush(window ? QColor(0, 90, 255, 30) : QColor(0, 160, 60, 30));
        painter.drawRect(QRectF(*pressAt_, cursor_).normalized());
    }
}

void DrawingView::resizeEvent(QResizeEvent*) {
    FollowPlacement();
    Redraw();
}

void DrawingView::moveEvent(QMoveEvent*) {
    FollowPlacement();
    Redraw();
}

void DrawingView::wheelEvent(QWheelEvent* event) {
    // The world point under the cursor stays where it is.
    const QPointF at = event->position();
    const Point3 before = view_.ToWorld(at);
    view_.unitsPerPixel *= event->angleDelta().y() > 0 ? 1 / ZoomStep : ZoomStep;
    const Point3 after = view_.ToWorld(at);
    view_.centre += QPointF(before.x - after.x, before.y - after.y);
    if (renderNs_ < frameBudgetNs_) {
        Redraw();
    } else {
        redrawTimer_.start();  // until the wheel rests, the picture scaled
        update();
    }
}

void DrawingView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        panFrom_ = event->position();
        panStart_ = view_;
    } else if (event->button() == Qt::LeftButton) {
        pressAt_ = event->position();
    }
}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
    cursor_ = event->position();
    pointerInside_ = true;
    if (panFrom_)  // the view follows the hand; the picture moves with it, drawn anew on release
        PanTo(cursor_);
    window_.Hovered(view_.ToWorld(cursor_));
    update();
}

void DrawingView::leaveEvent(QEvent*) {
    pointerInside_ = false;
    update();
}

void DrawingView::PanTo(QPointF at) {
    const QPointF shift = at - *panFrom_;
    view_.centre = panStart_.centre +
                   QPointF(-shift.x() * view_.unitsPerPixel, shift.y() * view_.unitsPerPixel);
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && panFrom_) {
        PanTo(event->position());
        panFrom_.reset();
        Redraw();
        return;
    }
    if (event->button() == Qt::RightButton) {
        window_.RightClicked();
        return;
    }
    if (event->button() == Qt::LeftButton && pressAt_) {
        const QPointF from = *pressAt_;
        pressAt_.reset();
        const QPointF to = event->position();
        if (std::hypot(to.x() - from.x(), to.y() - from.y()) < ClickPixels) {
            window_.ClickedAt(to);
        } else {
            window_.RectangleFromTo(from, to);
        }
        update();
    }
}

}  // namespace navisaz::drawing
