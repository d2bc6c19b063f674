#pragma once

// The drawing itself in the drawing window: the picture, pan and zoom, and the clicks and
// rectangles of a pick, which it hands to the window.

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "shell/drawing/spatial_index.h"
#include "shell/drawing/view.h"

namespace navisaz::drawing {

class DrawingWindow;

// Paints, pans (middle button or drag with the wheel pressed), zooms (wheel), and tells the
// window of the clicks and rectangles of a pick. While the user pans or turns the wheel, the
// picture already drawn is moved and scaled to follow; a drawing too large to draw again at
// every step of the wheel is drawn anew once the wheel rests.
class DrawingView : public QWidget {
    Q_OBJECT

  public:
    explicit DrawingView(DrawingWindow& window);
    View& view() { return view_; }
    void ZoomExtents();
    // The picture is drawn again: for a changed view, the picks shown, or entities changed.
    void Redraw();
    // The same, after a command that may have changed more than entities (a text style's width,
    // a block): where the entities lie is worked out again too.
    void DrawingChanged();
    // The active space's entities by where they lie, made again once an entity changed.
    const SpatialIndex& Index();
    // Whether the picture shown was drawn for the view as it is (not one moved or scaled to
    // follow the wheel while a redraw waits).
    bool PictureCurrent() const { return !stale_ && pictureView_ == view_; }
    // How long drawing the picture may take for the wheel to draw it anew at every step.
    void SetFrameBudget(qint64 ns) { frameBudgetNs_ = ns; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void Render();
    // The view follows where it is in its window: when docks at its side come or go, the drawing
    // stays where it was on the screen, so that what the user saw is still where the hand goes.
    void FollowPlacement();
    // The view moved by a pan from where the middle button went down to at.
    void PanTo(QPointF at);

    DrawingWindow& window_;
    View view_;
    QRectF placed_;     // where the view was in its window when the drawing was last put in place
    QImage picture_;    // the drawing as last drawn
    View pictureView_;  // the view it was drawn for
    qint64 renderNs_ = 0;
    qint64 frameBudgetNs_ = 16'000'000;  // sixty frames a second
    bool stale_ = true;
    std::optional<SpatialIndex> index_;
    QTimer redrawTimer_;  // the wheel has rested
    std::optional<QPointF> panFrom_;
    View panStart_;
    std::optional<QPointF> pressAt_;
    QPointF cursor_;
    bool pointerInside_ = false;  // the snap marker and the texts at the pointer show only then
};

}  // namespace navisaz::drawing
