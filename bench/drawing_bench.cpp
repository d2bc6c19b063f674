// The drawing window on the 100,000-entity drawing and on one of 1,000,000: opening it, drawing
// all of it, the frames while the user pans and zooms, and the redraw when they stop.

#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <optional>

#include "big_drawing.h"
#include "dxf/dxf_file.h"
#include "shell/drawing/renderer.h"

using namespace navisaz;

namespace {

double Milliseconds(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void Measure(const std::filesystem::path& folder, int entities) {
    const auto file = bench::BigDrawingFile(folder, entities);

    // What the window does on opening: read the file, index the drawing, draw it whole.
    std::shared_ptr<sim::Drawing> drawing;
    std::optional<drawing::SpatialIndex> index;
    const double read = Milliseconds([&] { drawing = dxf::OpenDxf(file); });
    const double indexed = Milliseconds([&] { index.emplace(*drawing); });
    const QSize size(1280, 800);
    drawing::View view = drawing::View::Showing(index->Extents(), size);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    const auto render = [&] {
        picture.fill(Qt::white);
        QPainter painter(&picture);
        drawing::Renderer(*drawing, &*index).Draw(painter, view);
    };
    const double full = Milliseconds(render);
    const double fullAgain = Milliseconds(render);

    // While the user drags or turns the wheel, the window moves or scales the picture it has;
    // when they stop it draws anew.
    QImage screen(size, QImage::Format_ARGB32_Premultiplied);
    constexpr int Frames = 20;
    double panFrame = 0, zoomFrame = 0;
    for (int i = 0; i < Frames; ++i) {
        panFrame += Milliseconds([&] {
            screen.fill(Qt::white);
            QPainter painter(&screen);
            painter.drawImage(QPointF(i * 5.0, i * 3.0), picture);
        });
        zoomFrame += Milliseconds([&] {
            screen.fill(Qt::white);
            QPainter painter(&screen);
            const double scale = 1 + 0.05 * i;
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size) * scale), picture);
        });
    }
    view.centre += QPointF(-100 * view.unitsPerPixel, 60 * view.unitsPerPixel);
    const double afterPan = Milliseconds(render);
    // Zoomed in to a street's worth of the map: most entities fall outside the view.
    view.unitsPerPixel /= 20;
    const double zoomedIn = Milliseconds(render);
    view.unitsPerPixel /= 10;
    const double zoomedInMore = Milliseconds(render);

    std::printf(
        "%d entities (%.0f MB): open %.0f ms (read %.0f ms, index %.0f ms, first frame "
        "%.0f ms); the whole drawing again %.1f ms\n",
        entities, static_cast<double>(std::filesystem::file_size(file)) / 1e6,
        read + indexed + full, read, indexed, full, fullAgain);
    std::printf(
        "  while panning %.2f ms a frame, while zooming %.2f ms a frame; drawn anew after "
        "a pan %.1f ms, zoomed in 20 times %.1f ms, 200 times %.1f ms (aim: 16 ms)\n",
        panFrame / Frames, zoomFrame / Frames, afterPan, zoomedIn, zoomedInMore);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const auto folder = std::filesystem::temp_directory_path() /
                        ("navisaz-drawing-bench-" + std::to_string(::getpid()));
    Measure(folder, bench::BigDrawingEntities);
    Measure(folder, 10 * bench::BigDrawingEntities);
    std::filesystem::remove_all(folder);
    return 0;
}
