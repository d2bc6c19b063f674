#pragma once

// The program's windows as the user meets them: the main window over the command surface and,
// when the substitute host runs in this process, its drawing window beside it.

#include <QString>
#include <memory>

#include "shell/Navisaz.h"
#include "shell/drawing/drawing_window.h"
#include "shell/qt_platform.h"
#include "sim/sim_application.h"

namespace navisaz {

class ProgramWindows {
  public:
    // host may be null: the program then works with a host running beside it.
    ProgramWindows(std::shared_ptr<sim::SimApplication> host, HostLocator& hosts);
    ~ProgramWindows();

    // The drawing window on the left, the main window to its right, their frames apart.
    void Show();
    // Opens a drawing in the host; a drawing that cannot be opened is reported in a window and
    // the host keeps the drawing it has.
    void OpenDrawing(const QString& path);

    QtPlatform& platform() { return platform_; }
    TForm1& form() { return *form_; }
    drawing::DrawingWindow* drawingWindow() { return drawingWindow_.get(); }

  private:
    void StepBesideTheDrawing();

    QtPlatform platform_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<drawing::DrawingWindow> drawingWindow_;
};

}  // namespace navisaz
