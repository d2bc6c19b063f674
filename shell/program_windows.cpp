#include "shell/program_windows.h"

#include <QFile>
#include <QTimer>
#include <QWindow>

#include "commands/qt/UFFarsi.h"
#include "commands/support_files.h"
#include "shell/help_tips.h"

namespace navisaz {

namespace {

constexpr int WindowGap = 10;
// How long a window manager may take to frame the windows shown.
constexpr int FramingMs = 400;

// Places a top-level window's frame (title bar and borders included) at a point of the screen:
// the window manager is told the position was chosen, so it keeps it.
void PlaceFrame(QWidget& window, QPoint at) {
    window.winId();  // the native window the position is set on
    window.windowHandle()->setFramePosition(at);
}

}  // namespace

ProgramWindows::ProgramWindows(std::shared_ptr<sim::SimApplication> host, HostLocator& hosts)
    : form_(std::make_unique<TForm1>(platform_, hosts)) {
    platform_.SetMainWindow(form_.get());
    // The buttons explain themselves with the help page's words.
    QFile help(SupportFile(platform_, u"HELP\\index.htm"));
    if (help.open(QIODevice::ReadOnly))
        SetHelpTooltips(*form_, QString::fromUtf8(help.readAll()));
    if (!host)
        return;
    // The substitute host's face: the user picks and answers there.
    drawingWindow_ = std::make_unique<drawing::DrawingWindow>(std::move(host));
    drawing::DrawingWindow* window = drawingWindow_.get();
    // A command may leave the host in a command of its own (pl, h): the user finishes it in the
    // drawing window once the command has returned.
    form_->FFarsi1()->afterCommand = [window] {
        QTimer::singleShot(0, window, [window] { window->RunHostCommands(); });
    };
    window->onHelp = [form = form_.get(), window] { form->ShowHelp(window); };
    // The program ends with its main window. The drawing window, which stands in for the host,
    // goes with it: it asks about unsaved changes, and a pick it was asking for is cancelled.
    form_->mayClose = [this, window] {
        if (!window->EndWithProgram())
            return false;
        platform_.EndProgram();
        return true;
    };
    // What a command is about to write follows the pointer while the user picks where.
    platform_.SetTextsShower(
        [window](const std::vector<PlacedText>& texts) { window->ShowTextsAtPointer(texts); });
}

ProgramWindows::~ProgramWindows() {
    platform_.SetTextsShower(nullptr);
}

void ProgramWindows::Show() {
    if (drawingWindow_) {
        PlaceFrame(*drawingWindow_, {0, 0});
        drawingWindow_->show();
        drawingWindow_->view().ZoomExtents();
        PlaceFrame(*form_, {drawingWindow_->frameGeometry().right() + 1 + WindowGap, 0});
        // A window manager adds its frames once the windows are up: the main window then steps
        // beside the drawing window's frame as it really is.
        QTimer::singleShot(FramingMs, form_.get(), [this] { StepBesideTheDrawing(); });
    }
    form_->show();
}

void ProgramWindows::StepBesideTheDrawing() {
    const QRect drawing = drawingWindow_->frameGeometry();
    const QPoint beside(drawing.right() + 1 + WindowGap, drawing.top());
    if (form_->frameGeometry().topLeft() != beside)
        PlaceFrame(*form_, beside);
}

void ProgramWindows::OpenDrawing(const QString& path) {
    if (drawingWindow_)
        drawingWindow_->OpenFile(path);
}

}  // namespace navisaz
