#pragma once

// The drawing itself in the drawing window: the picture, pan and zoom, and the clicks and
// rectangles of a pick, which it hands to the window.

#include <QImage>
#include <QWidget>
#include <optional>

#include "shell/drawing/view.h"

namespace navisaz::drawing {

class DrawingWindow;

// Paints, pans (middle button or drag with the wheel pressed), zooms (wheel), and tells the
// window of the clicks and rectangles of a pick.
class DrawingView : public QWidget {
    Q_OBJECT

  public:
    explicit DrawingView(DrawingWindow& window);
    View& view() { return view_; }
    void ZoomExtents();
    // The picture is drawn again from the drawing (after a change).
    void Refresh();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Render();

    DrawingWindow& window_;
    View view_;
    QImage picture_;        // the drawing as last drawn
    QPointF pictureShift_;  // how far a pan in progress has moved it
    bool stale_ = true;
    std::optional<QPointF> panFrom_;
    std::optional<QPointF> pressAt_;
    QPointF cursor_;
};

}  // namespace navisaz::drawing
