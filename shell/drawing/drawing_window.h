#pragma once

// The face of the substitute host: a window that shows the active drawing, lets the user pick
// points and objects where the host asks for them, and has the host's command line below.

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "shell/drawing/drawing_view.h"
#include "shell/drawing/snap_settings.h"
#include "shell/drawing/snapping.h"
#include "sim/operator.h"
#include "sim/sim_application.h"
#include "support/platform.h"

namespace navisaz::drawing {

// The window and the user at the host: it answers the host's questions through the Operator
// interface. While it waits for an answer, the program's own windows only repaint, as a call
// blocked in the real host leaves them.
class DrawingWindow : public QMainWindow, public sim::Operator {
    Q_OBJECT

  public:
    explicit DrawingWindow(std::shared_ptr<sim::SimApplication> host, QWidget* parent = nullptr);
    ~DrawingWindow() override;

    sim::SimApplication& host() { return *host_; }
    sim::Drawing& drawing() { return *host_->ActiveDrawing(); }
    DrawingView& view() { return *view_; }
    // Writes a line into the command line's history.
    void Echo(const QString& line);
    void OpenFile(const QString& path);
    // Lets the user finish the host's own commands (pl, h) that a command of the program started,
    // and shows what changed. Called after every command of the program: the command's changes
    // become one step of the undo history.
    void RunHostCommands();
    // The program ends with its main window. Unsaved changes are asked about first: false when
    // the user keeps the drawing, and with it the program. Otherwise an open question is
    // cancelled, so that the command asking writes nothing more, and the window goes for good.
    bool EndWithProgram();
    // What F1 and the Help menu do: show the program's help.
    std::function<void()> onHelp;

    // sim::Operator
    sim::PointAnswer GetPoint(const std::u16string& prompt,
                              const std::optional<Point3>& base) override;
    sim::SelectionAnswer SelectOnScreen(const std::u16string& prompt, const sim::Drawing& drawing,
                                        const sim::EntityFilter& accepts) override;
    sim::TypedAnswer GetInput(const std::u16string& prompt) override;
    void ShowText(const std::u16string& line) override;
    void setVisible(bool visible) override;

    // What the view reports while a question is open.
    enum class Question { None, Point, Selection, Input };
    Question question() const { return question_; }
    int questionsAsked() const { return questionsAsked_; }
    const std::optional<Point3>& base() const { return base_; }
    const std::set<const sim::EntityData*>& picked() const { return picked_; }
    // Texts a command is about to write, shown at the pointer while the host asks for a point.
    void ShowTextsAtPointer(std::vector<PlacedText> texts);
    // Those texts placed at a world point, as entities to draw.
    std::vector<sim::EntityData> TextsAt(const Point3& point) const;
    void ClickedAt(QPointF screen);
    // Where the host's open point question has its object snap under the cursor, if it has one.
    std::optional<Snap> SnapAt(QPointF screen) const;
    // The point a click at screen gives: the snap there, or the point under it (kept on the
    // axes through the base point while ortho is on).
    Point3 PointAt(QPointF screen) const;
    const DraftingAids& aids() const { return aids_; }
    // A right click: Enter, as in a CAD program.
    void RightClicked() { Typed(); }
    void RectangleFromTo(QPointF from, QPointF to);
    void Hovered(const Point3& world);

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Runs the event loop until the open question has its answer.
    void Wait(Question question, const std::u16string& prompt);
    void Answer();
    void Cancel();  // Esc: the open question ends without an answer
    bool OnlyWindowLeft() const;
    void Typed();
    // Scrolls the history to its newest line.
    void ShowNewestLine();
    bool NewestLineShown() const;
    // The drafting aids as chosen, remembered and shown.
    void SetAids(const DraftingAids& aids);
    // Runs a command line as if typed at the command prompt.
    void RunTyped(const QString& text);
    // Keeps where the docked tool windows are, for the next run.
    void SaveDocks();
    // Closes the undo step in progress when no command is running.
    void EndUndoStep();
    void BuildMenu();
    void AddRecent(const QString& path);
    // Saves to the drawing's file, or asks where for a drawing never saved. Each of these is true
    // when the drawing was written.
    bool Save();
    // Where the file dialogs start: the folder of the drawing's file, when it has one.
    QString DrawingFolder() const;
    // Asks where, then saves there.
    bool SaveAs();
    // Writes the drawing to the file at path, which becomes the drawing's file.
    bool SaveTo(const QString& path);
    // Before the drawing gives way to another or the window closes: unsaved changes are saved,
    // discarded or kept by cancelling, as the user chooses. False when the drawing must stay.
    bool MaySetDrawingAside();
    // Adds an entity to the open selection; false when it was in it already.
    bool AddPicked(const sim::EntityRef& entity);
    // The title with the drawing's name and a mark while it has unsaved changes, and what the
    // Edit menu can do.
    void ShowTitle();

    std::shared_ptr<sim::SimApplication> host_;
    DrawingView* view_;
    QPlainTextEdit* history_;
    bool historyAtEnd_ = true;  // the history shows its newest line: it keeps showing the newest
    QLabel* prompt_;
    QLineEdit* input_;
    QLabel* coordinates_;
    QMenu* recentMenu_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    std::vector<QAction*> aidActions_;  // snapping, ortho, line weights
    DraftingAids aids_ = DraftingAids::Load();
    std::vector<QAction*> drawingActions_;  // what replaces the drawing: not while asking

    Question question_ = Question::None;
    int questionsAsked_ = 0;
    std::optional<Point3> base_;
    sim::EntityFilter accepts_;
    std::set<const sim::EntityData*> picked_;
    std::vector<PlacedText> textsAtPointer_;
    std::vector<std::u16string> pickedHandles_;
    bool answered_ = false;
    sim::PointAnswer pointAnswer_;
    sim::TypedAnswer typedAnswer_;
    bool selectionCancelled_ = false;
    QString lastShown_;    // the host's last line, the prompt of a bare question after it
    QString asked_;        // the open question's prompt, as the host asked it
    bool ending_ = false;  // every window was closed while asking: the program ends
};

}  // namespace navisaz::drawing
