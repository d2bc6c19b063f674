#include "shell/drawing/drawing_window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "contract/names.h"
#include "dxf/dxf_file.h"
#include "shell/drawing/picking.h"
#include "shell/qt_translations.h"
#include "sim/typed_input.h"
#include "support/number_parse.h"
#include "support/shown_texts.h"

namespace navisaz::drawing {

namespace {

constexpr double PickTolerancePixels = 6;
constexpr double SnapAperturePixels = 8;
// What the window runs itself when typed at the command prompt: the drafting settings.
constexpr const char* SettingsCommands[] = {"osnap", "os", "ds", "dsettings"};

// The drafting aids turned on and off from the Settings menu, a key and the status bar.
struct AidToggle {
    const char* menuText;
    int key;  // 0: none
    const char* statusText;
    bool DraftingAids::*flag;
};
const AidToggle AidToggles[] = {
    {QT_TRANSLATE_NOOP("navisaz::drawing::DrawingWindow", "Object &snap"), Qt::Key_F3, "OSNAP",
     &DraftingAids::snapOn},
    {QT_TRANSLATE_NOOP("navisaz::drawing::DrawingWindow", "&Ortho"), Qt::Key_F8, "ORTHO",
     &DraftingAids::orthoOn},
    {QT_TRANSLATE_NOOP("navisaz::drawing::DrawingWindow", "&Line weights"), 0, "LWT",
     &DraftingAids::lineweightsShown},
};
constexpr int RecentFiles = 6;

QString ToQString(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// Whether input sent to this object must wait while the host asks the user something. Input
// reaches a top-level window object first and its widget after that; only the widget decides, so
// the drawing window, its menus and its dialogs take input and the program's other windows don't.
bool HeldBack(const QObject* target, const QWidget* window) {
    if (!target->isWidgetType())
        return false;
    for (const QWidget* w = static_cast<const QWidget*>(target); w != nullptr;
         w = w->parentWidget()) {
        if (w == window)
            return false;
    }
    return true;
}

bool IsEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

}  // namespace

DrawingWindow::DrawingWindow(std::shared_ptr<sim::SimApplication> host, QWidget* parent)
    : QMainWindow(parent), host_(std::move(host)) {
    setObjectName("DrawingWindow");
    setLayoutDirection(Qt::LeftToRight);  // the host's own window reads left to right
    resize(900, 650);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    view_ = new DrawingView(*this);
    layout->addWidget(view_, 1);
    history_ = new QPlainTextEdit(central);
    history_->setObjectName("history");
    history_->setReadOnly(true);
    history_->setMaximumBlockCount(500);
    history_->setFixedHeight(90);
    // When the history's width changes (docks at the side come or go), its long lines wrap anew:
    // scrolled to its end, it stays at its end.
    connect(history_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { historyAtEnd_ = NewestLineShown(); });
    history_->viewport()->installEventFilter(this);
    layout->addWidget(history_);
    auto* line = new QHBoxLayout();
    prompt_ = new QLabel(tr("Command:"), central);
    prompt_->setObjectName("prompt");
    input_ = new QLineEdit(central);
    input_->setObjectName("commandLine");
    line->addWidget(prompt_);
    line->addWidget(input_, 1);
    layout->addLayout(line);
    setCentralWidget(central);
    coordinates_ = new QLabel(this);
    statusBar()->addWidget(coordinates_);
    input_->installEventFilter(this);
    BuildMenu();
    // The host's window handle is this window's.
    host_->windowHandle = static_cast<std::int64_t>(winId());
    host_->SetUser(std::shared_ptr<sim::Operator>(this, [](sim::Operator*) {}));
    // The program's commands and the host's run inside one event each and ask the user from loops
    // of their own: when the application is about to wait for input, no command is running, and
    // everything changed since the last wait is one step of the undo history.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { EndUndoStep(); });
    // The tool windows docked at its side go back where the user last had them.
    restoreState(QSettings(QSettings::NativeFormat, QSettings::UserScope, "Navisaz")
                     .value("drawingWindowDocks")
                     .toByteArray());
    ShowTitle();
}

DrawingWindow::~DrawingWindow() {
    SaveDocks();
    host_->SetUser(std::make_shared<sim::ScriptedOperator>());
    host_->windowHandle = 0;
}

void DrawingWindow::ShowTitle() {
    const sim::UndoHistory& history = drawing().undo;
    setWindowTitle(Filled(tr("Navisaz drawing - %1%2"),
                          {ToQString(drawing().name), history.Modified() ? "*" : ""}));
    undoAction_->setEnabled(question_ == Question::None && history.UndoSteps() > 0);
    redoAction_->setEnabled(question_ == Question::None && history.RedoSteps() > 0);
}

void DrawingWindow::EndUndoStep() {
    if (question_ != Question::None || QApplication::activeModalWidget() != nullptr ||
        host_->Busy() || host_->drawings.empty())
        return;
    if (drawing().undo.EndStep(drawing()))
        ShowTitle();
}

void DrawingWindow::BuildMenu() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    // Another drawing cannot come while the host asks about this one.
    drawingActions_.push_back(file->addAction(tr("&New"), this, [this] {
        if (!MaySetDrawingAside())
            return;
        host_->NewDrawing();
        ShowTitle();
        view_->ZoomExtents();
    }));
    drawingActions_.push_back(file->addAction(tr("&Open DXF..."), this, [this] {
        if (!MaySetDrawingAside())
            return;
        const QString path =
            QFileDialog::getOpenFileName(this, tr("Open drawing"), DrawingFolder(), "DXF (*.dxf)");
        if (!path.isEmpty())
            OpenFile(path);
    }));
    QAction* save = file->addAction(tr("&Save"), this, [this] { Save(); });
    QAction* saveAs = file->addAction(tr("Save &As..."), this, [this] { SaveAs(); });
    recentMenu_ = file->addMenu(tr("&Recent files"));
    drawingActions_.push_back(recentMenu_->menuAction());
    drawingActions_[0]->setShortcut(QKeySequence::New);
    drawingActions_[1]->setShortcut(QKeySequence::Open);
    save->setShortcut(QKeySequence::Save);
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    undoAction_ = edit->addAction(tr("&Undo"), this, [this] { RunTyped("u"); });
    undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction_ = edit->addAction(tr("&Redo"), this, [this] { RunTyped("redo"); });
    redoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    QMenu* viewMenu = menuBar()->addMenu(tr("&View"));
    viewMenu->addAction(tr("Zoom &extents"), this, [this] { view_->ZoomExtents(); });
    QMenu* settings = menuBar()->addMenu(tr("&Settings"));
    for (const AidToggle& toggle : AidToggles) {
        QAction* aid = settings->addAction(tr(toggle.menuText), this, [this, &toggle](bool on) {
            DraftingAids aids = aids_;
            aids.*toggle.flag = on;
            SetAids(aids);
        });
        aid->setCheckable(true);
        if (toggle.key != 0)
            aid->setShortcut(toggle.key);
        aid->setIconText(toggle.statusText);  // what the status bar's button shows
        auto* button = new QToolButton(this);
        button->setDefaultAction(aid);
        button->setObjectName(QString(toggle.statusText).toLower() + "Button");
        statusBar()->addPermanentWidget(button);
        aidActions_.push_back(aid);
    }
    settings->addAction(tr("Drafting &settings..."), this, [this] { RunTyped("osnap"); });
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    // F1, as the host's message about an unknown command says.
    help->addAction(tr("Navisaz &help"), this,
                    [this] {
                        if (onHelp)
                            onHelp();
                    })
        ->setShortcut(Qt::Key_F1);
    SetAids(aids_);
    AddRecent({});
}

bool DrawingWindow::Save() {
    return drawing().path.empty() ? SaveAs() : SaveTo(ToQString(drawing().path));
}

QString DrawingWindow::DrawingFolder() const {
    const std::u16string& path = host_->ActiveDrawing()->path;
    return path.empty() ? QString() : QFileInfo(ToQString(path)).absolutePath();
}

bool DrawingWindow::SaveAs() {
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save drawing as"), DrawingFolder(), "DXF (*.dxf)");
    return !path.isEmpty() && SaveTo(path);
}

bool DrawingWindow::MaySetDrawingAside() {
    drawing().undo.EndStep(drawing());
    if (!drawing().undo.Modified())
        return true;
    QMessageBox ask(
        QMessageBox::Warning, "Navisaz",
        Filled(QString::fromUtf16(u"تغييرات نقشه «%1» ذخيره شود؟"), {ToQString(drawing().name)}),
        QMessageBox::NoButton, this);
    ask.setObjectName("saveChanges");
    QPushButton* save = ask.addButton(QString::fromUtf16(u"ذخيره"), QMessageBox::AcceptRole);
    QPushButton* discard =
        ask.addButton(QString::fromUtf16(u"ذخيره نشود"), QMessageBox::DestructiveRole);
    QPushButton* cancel = ask.addButton(QString::fromUtf16(u"انصراف"), QMessageBox::RejectRole);
    save->setObjectName("save");
    discard->setObjectName("discard");
    cancel->setObjectName("cancel");
    ask.setDefaultButton(save);
    ask.setEscapeButton(cancel);
    ask.exec();
    if (ask.clickedButton() == save)
        return Save();
    return ask.clickedButton() == discard;
}

bool DrawingWindow::SaveTo(const QString& path) {
    // The drawing takes the file's name only once it is written there.
    try {
        dxf::SaveDxf(drawing(), std::filesystem::path(path.toStdU16String()));
    } catch (const std::exception& error) {
        QMessageBox::warning(this, "Navisaz", ShownText(QString::fromUtf8(error.what())));
        return false;
    }
    drawing().path = path.toStdU16String();
    drawing().name = QFileInfo(path).fileName().toStdU16String();
    drawing().undo.EndStep(drawing());
    drawing().undo.MarkSaved();
    Echo(Filled(tr("Saved %1"), {path}));
    AddRecent(QFileInfo(path).absoluteFilePath());
    ShowTitle();
    return true;
}

void DrawingWindow::AddRecent(const QString& path) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Navisaz");
    QStringList recent = settings.value("recentDrawings").toStringList();
    if (!path.isEmpty()) {
        recent.removeAll(path);
        recent.prepend(path);
        while (recent.size() > RecentFiles)
            recent.removeLast();
        settings.setValue("recentDrawings", recent);
    }
    recentMenu_->clear();
    for (const QString& file : recent) {
        // A path in the menu reads as written; an & in it is no shortcut.
        recentMenu_->addAction(ShownName(QString(file).replace('&', "&&")), this, [this, file] {
            if (MaySetDrawingAside())
                OpenFile(file);
        });
    }
}

void DrawingWindow::OpenFile(const QString& path) {
    try {
        // A large drawing takes a second or two to read: the pointer says so meanwhile.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        host_->OpenDrawing(dxf::OpenDxf(path.toStdString()));
        AddRecent(QFileInfo(path).absoluteFilePath());
        ShowTitle();
        view_->ZoomExtents();
    } catch (const std::exception& error) {
        QMessageBox::warning(
            this, "Navisaz",
            Filled(tr("The drawing %1 cannot be opened.\n\n%2\n\n%3 stays open."),
                   {QFileInfo(path).fileName(), ShownText(QString::fromUtf8(error.what())),
                    ToQString(drawing().name)}));
    }
}

void DrawingWindow::Echo(const QString& line) {
    if (line.isEmpty())
        return;
    history_->appendPlainText(line);
    ShowNewestLine();
}

void DrawingWindow::ShowNewestLine() {
    // As a CAD program's command history shows it, wrapped lines or not.
    history_->moveCursor(QTextCursor::End);
    history_->ensureCursorVisible();
    historyAtEnd_ = true;
}

bool DrawingWindow::NewestLineShown() const {
    QTextCursor end(history_->document());
    end.movePosition(QTextCursor::End);
    return history_->cursorRect(end).bottom() <= history_->viewport()->height();
}

void DrawingWindow::ShowText(const std::u16string& line) {
    lastShown_ = ToQString(line);
    Echo(ShownText(lastShown_));
}

void DrawingWindow::Hovered(const Point3& world) {
    coordinates_->setText(QString("X=%1  Y=%2").arg(world.x, 0, 'f', 3).arg(world.y, 0, 'f', 3));
}

bool DrawingWindow::event(QEvent* event) {
    if (event->type() == QEvent::WinIdChange) {
        // The host's window handle is this window's native window, whichever that is now. Closing
        // the window destroys it; a new one is made at once, so that windows placed inside the
        // host find it, and showing the window again uses it.
        host_->windowHandle = static_cast<std::int64_t>(internalWinId());
        if (internalWinId() == 0) {
            QTimer::singleShot(0, this, [this] {
                if (internalWinId() == 0)
                    winId();
            });
        }
    }
    return QMainWindow::event(event);
}

void DrawingWindow::SaveDocks() {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Navisaz")
        .setValue("drawingWindowDocks", saveState());
}

void DrawingWindow::closeEvent(QCloseEvent* event) {
    // Unsaved changes are asked about first, during a pick too; kept, the window stays and so
    // does the question.
    if (!ending_ && !MaySetDrawingAside()) {
        event->ignore();
        return;
    }
    if (question_ != Question::None)
        Cancel();  // closing the window answers the open question with Esc
    SaveDocks();
    QMainWindow::closeEvent(event);
}

bool DrawingWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == history_->viewport() && event->type() == QEvent::Resize && historyAtEnd_) {
        // Once the history has laid its lines out for the new width.
        QTimer::singleShot(0, this, [this] { ShowNewestLine(); });
    }
    if (watched == input_ && event->type() == QEvent::ShortcutOverride) {
        // Ctrl+Z and Ctrl+Y undo the drawing, not the typing, as in a CAD program.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y))
            return true;
    }
    if (watched == input_ && event->type() == QEvent::KeyPress) {
        // The command line's keys that answer the host are taken here, once: the line edit would
        // pass Enter on to the window as well.
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnter(*key)) {
            Typed();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            keyPressEvent(key);
            return true;
        }
    }
    if (question_ == Question::None)
        return QMainWindow::eventFilter(watched, event);
    // While the host waits for the user, the program's own windows take no input: they only
    // repaint, as they would while blocked in a call to the real host.
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            if (HeldBack(watched, this))
                return true;
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void DrawingWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && question_ != Question::None) {
        Cancel();
        return;
    }
    if (IsEnter(*event)) {
        Typed();  // Enter pressed over the drawing: the command line's text, if any, goes
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !input_->hasFocus()) {
        // As in a CAD program, what is typed over the drawing goes to the command line.
        input_->setFocus();
        input_->insert(text);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void DrawingWindow::Answer() {
    answered_ = true;
}

void DrawingWindow::Cancel() {
    Echo(ShownText(shown::Cancel));
    pointAnswer_ = {sim::PointAnswer::Kind::Cancel, {}};
    typedAnswer_ = {sim::TypedAnswer::Kind::Cancel, 0, u""};
    selectionCancelled_ = true;
    Answer();
}

void DrawingWindow::setVisible(bool visible) {
    if (visible && ending_)
        return;  // the user closed every window: nothing brings this one back
    QMainWindow::setVisible(visible);
}

bool DrawingWindow::EndWithProgram() {
    if (!MaySetDrawingAside())
        return false;
    ending_ = true;
    if (question_ != Question::None && !answered_)
        Cancel();
    hide();
    return true;
}

bool DrawingWindow::OnlyWindowLeft() const {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && window->windowType() != Qt::Popup &&
            window->windowType() != Qt::ToolTip) {
            return false;
        }
    }
    return true;
}

void DrawingWindow::Wait(Question question, const std::u16string& prompt) {
    if (ending_) {  // the user closed every window: nothing more is asked
        Cancel();
        return;
    }
    question_ = question;
    ++questionsAsked_;
    answered_ = false;
    selectionCancelled_ = false;
    // A bare question after a prompt of its own keeps that prompt beside the input.
    // The prompt as asked, for its keywords; the user reads it in the window's language.
    asked_ = prompt.empty() ? lastShown_ : ToQString(prompt);
    const QString shown = ShownText(asked_);
    prompt_->setText(shown);
    if (!prompt.empty())
        Echo(shown);
    for (QAction* action : drawingActions_)
        action->setEnabled(false);
    // The tool windows docked at the side step aside while the user picks, whoever asks: the
    // drawing has the whole window.
    std::vector<QPointer<QDockWidget>> docksAside;
    for (QDockWidget* dock : findChildren<QDockWidget*>()) {
        if (dock->isVisible() && !dock->isFloating()) {
            docksAside.emplace_back(dock);
            dock->hide();
        }
    }
    ShowTitle();
    show();
    raise();
    activateWindow();
    input_->setFocus();
    view_->DrawingChanged();  // the command asking may have changed it
    qApp->installEventFilter(this);
    QEventLoop loop;
    while (!answered_) {
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        if (!isVisible() && !answered_) {  // closed some other way than by the user
            Cancel();
        }
    }
    qApp->removeEventFilter(this);
    question_ = Question::None;
    lastShown_.clear();
    for (QAction* action : drawingActions_)
        action->setEnabled(true);
    prompt_->setText(tr("Command:"));
    for (const QPointer<QDockWidget>& dock : docksAside) {
        if (dock && dock->widget() && dock->widget()->isVisibleTo(dock))
            dock->show();
    }
    ShowTitle();
    if (!isVisible()) {
        // Closed while asking. Its native window is gone; the host keeps a handle that works, so
        // windows placed inside it can come back. Without any other window the program ends.
        host_->windowHandle = static_cast<std::int64_t>(winId());
        if (!ending_ && OnlyWindowLeft()) {
            ending_ = true;
            QCoreApplication::exit(0);
        }
    }
    view_->Redraw();
}

sim::PointAnswer DrawingWindow::GetPoint(const std::u16string& prompt,
                                         const std::optional<Point3>& base) {
    base_ = base;
    Wait(Question::Point, prompt);
    base_.reset();
    return pointAnswer_;
}

sim::SelectionAnswer DrawingWindow::SelectOnScreen(const std::u16string& prompt,
                                                   const sim::Drawing&,
                                                   const sim::EntityFilter& accepts) {
    accepts_ = accepts;
    picked_.clear();
    pickedHandles_.clear();
    Wait(Question::Selection, prompt);
    sim::SelectionAnswer answer{
        selectionCancelled_, selectionCancelled_ ? std::vector<std::u16string>{} : pickedHandles_};
    picked_.clear();
    pickedHandles_.clear();
    accepts_ = nullptr;
    view_->Redraw();
    return answer;
}

sim::TypedAnswer DrawingWindow::GetInput(const std::u16string& prompt) {
    Wait(Question::Input, prompt);
    return typedAnswer_;
}

void DrawingWindow::ClickedAt(QPointF screen) {
    if (question_ == Question::Point) {
        const Point3 world = PointAt(screen);
        pointAnswer_ = {sim::PointAnswer::Kind::Point, world};
        Echo(QString("%1,%2").arg(world.x, 0, 'f', 4).arg(world.y, 0, 'f', 4));
        Answer();
        return;
    }
    if (question_ == Question::Selection) {
        const sim::EntityRef entity =
            Picker(drawing(), view_->view().Plain(), accepts_, &view_->Index())
                .Nearest(FromQt(screen), PickTolerancePixels);
        if (entity && AddPicked(entity)) {
            Echo(tr("1 found, %1 total").arg(ShownNumber(qint64(picked_.size()))));
            view_->Redraw();
        }
    }
}

bool DrawingWindow::AddPicked(const sim::EntityRef& entity) {
    if (!picked_.insert(entity.get()).second)
        return false;  // picked already
    pickedHandles_.push_back(entity->handle);
    return true;
}

void DrawingWindow::RectangleFromTo(QPointF from, QPointF to) {
    if (question_ != Question::Selection)
        return;
    int found = 0;
    for (const sim::EntityRef& e :
         Picker(drawing(), view_->view().Plain(), accepts_, &view_->Index())
             .InRectangle(FromQt(from), FromQt(to))) {
        if (AddPicked(e))
            ++found;
    }
    Echo(tr("%1 found, %2 total").arg(ShownNumber(found), ShownNumber(qint64(picked_.size()))));
    view_->Redraw();
}

void DrawingWindow::Typed() {
    const QString typed = input_->text().trimmed();
    input_->clear();
    // Numbers typed on a Persian keyboard are numbers too.
    const QString text = question_ == Question::Point || question_ == Question::Input
                             ? QString::fromStdU16String(WithAsciiDigits(typed.toStdU16String()))
                             : typed;
    switch (question_) {
        case Question::Point:
            if (text.isEmpty()) {
                pointAnswer_ = {sim::PointAnswer::Kind::Enter, {}};
                Answer();
            } else if (const auto point =
                           sim::ParseTypedPoint(text.toStdU16String(), host_->lastPoint)) {
                pointAnswer_ = {sim::PointAnswer::Kind::Point, *point};
                Echo(text);
                Answer();
            } else if (const auto keyword =
                           sim::MatchKeyword(asked_.toStdU16String(), text.toStdU16String())) {
                pointAnswer_ = {sim::PointAnswer::Kind::Keyword, {}, *keyword};
                Echo(text);
                Answer();
            } else {
                Echo(tr("Point or option keyword required."));
            }
            return;
        case Question::Selection:
            Answer();  // Enter ends the selection
            return;
        case Question::Input: {
            bool isNumber = false;
            const int value = text.toInt(&isNumber);
            if (text.isEmpty()) {
                typedAnswer_ = {sim::TypedAnswer::Kind::Enter, 0, u""};
            } else if (isNumber) {
                typedAnswer_ = {sim::TypedAnswer::Kind::Integer, value, u""};
            } else {
                // A word keeps its digits as typed (a layer's name, say); the host reads a
                // number in any digits itself.
                typedAnswer_ = {sim::TypedAnswer::Kind::Text, 0, typed.toStdU16String()};
            }
            Echo(isNumber ? text : typed);
            Answer();
            return;
        }
        case Question::None:
            RunTyped(text);
            return;
    }
}

void DrawingWindow::SetAids(const DraftingAids& aids) {
    aids_ = aids;
    aids_.Store();
    for (std::size_t i = 0; i < aidActions_.size(); ++i)
        aidActions_[i]->setChecked(aids_.*AidToggles[i].flag);
    view_->Redraw();
}

void DrawingWindow::ShowTextsAtPointer(std::vector<PlacedText> texts) {
    textsAtPointer_ = std::move(texts);
    view_->update();
}

std::vector<sim::EntityData> DrawingWindow::TextsAt(const Point3& point) const {
    std::vector<sim::EntityData> placed;
    const sim::Drawing& shown = *host_->ActiveDrawing();
    for (const PlacedText& text : textsAtPointer_) {
        sim::EntityData& e = placed.emplace_back();
        e.kind = sim::EntityKind::Text;
        e.text = text.text;
        e.insertion = {point.x + text.dx, point.y + text.dy, point.z};
        e.height = text.height;
        e.style = text.style.empty() ? shown.Variable(u"TEXTSTYLE").ToString() : text.style;
    }
    return placed;
}

std::optional<Snap> DrawingWindow::SnapAt(QPointF screen) const {
    if (question_ != Question::Point || !aids_.snapOn)
        return std::nullopt;
    return FindSnap(*host_->ActiveDrawing(), view_->view().Plain(), FromQt(screen), aids_.snapModes,
                    SnapAperturePixels, &view_->Index());
}

Point3 DrawingWindow::PointAt(QPointF screen) const {
    if (const std::optional<Snap> snap = SnapAt(screen))
        return snap->world;
    const Point3 world = view_->view().ToWorld(screen);
    return aids_.orthoOn && base_ ? Orthogonal(*base_, world) : world;
}

void DrawingWindow::RunTyped(const QString& text) {
    if (text.isEmpty() || question_ != Question::None)
        return;
    for (const char* name : SettingsCommands) {
        if (text.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        Echo(ShownText(ToQString(shown::Fill(shown::CommandEcho, {text.toStdU16String()}))));
        SnapSettingsDialog dialog(aids_, this);
        if (dialog.exec() == QDialog::Accepted)
            SetAids(dialog.Chosen());
        return;
    }
    // The host's own command line: what the user types runs as a command, and the host shows
    // it in the history; a lisp expression it carries out without a word.
    if (text.startsWith('('))
        Echo(text);
    try {
        host_->TypeCommand(drawing(), text.toStdU16String() + u"\r");
    } catch (const std::exception& error) {
        Echo(QString::fromUtf8(error.what()));
    }
    RunHostCommands();
}

void DrawingWindow::RunHostCommands() {
    // The host's own commands (pl, h, a command waiting for answers) go on with the user here.
    for (int guard = 0; guard < 100 && host_->Busy(); ++guard) {
        host_->RunPendingCommand();
    }
    view_->DrawingChanged();
    // A command of the program has ended here (or one typed at the host's command line): what it
    // changed is one step, whether or not the application waits for input before the next.
    EndUndoStep();
    ShowTitle();
}

}  // namespace navisaz::drawing
