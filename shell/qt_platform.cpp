#include "shell/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "shell/qt_translations.h"

namespace navisaz {

namespace {

constexpr const char* Title = "Navisaz";

QString ToQt(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// What the error window says for each code it is shown with.
QString ErrorWindowText(int code) {
    switch (code) {
        case 3:
            return QString::fromUtf8("انتخاب موضوعات در اتوکد انجام نشد.");
        default:
            return QString::fromUtf8("خطا شماره %1").arg(code);
    }
}

// A window of this process with that native handle, if it has one now.
QWindow* OwnWindow(WId handle) {
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (window->handle() != nullptr && window->winId() == handle)
            return window;
    }
    return nullptr;
}

}  // namespace

void KeepRoomForTheTitle(QMessageBox& box) {
    // A message box sizes itself to its contents whatever its minimum width: a row of that width
    // under them widens it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(
            new QSpacerItem(MessageBoxMinimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
}

void QtPlatform::ShowMessage(const std::u16string& text) {
    if (ending_)
        return;
    QMessageBox box(QMessageBox::NoIcon, Title, ToQt(text), QMessageBox::Ok, mainWindow_);
    KeepRoomForTheTitle(box);
    box.exec();
}

void QtPlatform::ShowErrorWindow(int code) {
    if (ending_)
        return;
    QDialog window(mainWindow_);
    window.setWindowTitle(Title);
    window.setMinimumWidth(MessageBoxMinimumWidth);
    window.setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(&window);
    auto* picture = new QLabel(ErrorWindowText(code), &window);
    picture->setObjectName(QString("ErrorCode%1").arg(code));
    layout->addWidget(picture);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    layout->addWidget(buttons);
    window.exec();
}

void QtPlatform::ShowError(const std::u16string& message) {
    if (ending_)
        return;
    QMessageBox box(QMessageBox::Critical, Title, ShownText(ToQt(message)), QMessageBox::Ok,
                    mainWindow_);
    KeepRoomForTheTitle(box);
    box.exec();
}

void QtPlatform::BringOwnWindowToTop() {
    if (mainWindow_) {
        mainWindow_->raise();
        mainWindow_->activateWindow();
    }
}

namespace {

// The dock a tool window sits in, or nullptr.
QDockWidget* DockOf(const QWidget* tool) {
    return qobject_cast<QDockWidget*>(tool->parentWidget());
}

// A tool window going into a host window that has docks: at its side, beside the drawing and
// below the tool windows docked there already, never over them. The user can move, float and
// close the dock; the host window puts it back where it was last time.
void DockInto(QMainWindow& host, QWidget* tool) {
    const QString name = "dock_" + tool->objectName();
    auto* dock = host.findChild<QDockWidget*>(name);
    if (dock == nullptr) {
        dock = new QDockWidget(tool->windowTitle(), &host);
        dock->setObjectName(name);
        if (!host.restoreDockWidget(dock))
            host.addDockWidget(Qt::RightDockWidgetArea, dock, Qt::Vertical);
    }
    if (dock->widget() != tool) {
        tool->setParent(nullptr);
        dock->setWidget(tool);
    }
    tool->show();
    dock->show();
    dock->raise();
}

// A tool window inside another program's window takes the keyboard when it is clicked, as a
// window of its own does: Qt gives a native child window of ours no focus on a click, so the keys
// typed next would go to the other program.
class KeyboardOnClick : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            if (window->windowHandle() != nullptr &&
                QGuiApplication::focusWindow() != window->windowHandle())
                window->windowHandle()->requestActivate();
        }
        return false;
    }
};

void TakeKeyboardOnClick(QWidget* tool) {
    static KeyboardOnClick* const filter = new KeyboardOnClick(qApp);
    tool->removeEventFilter(filter);
    tool->installEventFilter(filter);
    for (QWidget* child : tool->findChildren<QWidget*>()) {
        child->removeEventFilter(filter);
        child->installEventFilter(filter);
    }
}

// A tool window leaving its dock: the empty dock goes out of sight with it.
void HideDockOf(QWidget* tool) {
    if (QDockWidget* dock = DockOf(tool))
        dock->hide();
}

}  // namespace

void QtPlatform::SetWindowParent(const std::u16string& window, std::int64_t parentHandle, int left,
                                 int top) {
    const auto handle = static_cast<WId>(parentHandle);
    QWidget* parent = parentHandle == 0 ? nullptr : QWidget::find(handle);
    // The native window the tool window goes into when the parent is no widget: one of ours as it
    // is, another program's wrapped. A handle of this process that nothing has now belongs to a
    // window that is gone; it is never wrapped.
    QWindow* nativeParent = nullptr;
    if (parentHandle != 0 && parent == nullptr) {
        nativeParent = OwnWindow(handle);
        if (nativeParent == nullptr && !IsHandleOfThisProcess(handle))
            nativeParent = QWindow::fromWinId(handle);
    }
    for (QWidget* candidate : QApplication::allWidgets()) {
        if (candidate->objectName() != ToQt(window))
            continue;
        if (parent == nullptr && nativeParent == nullptr) {
            // Under the program's own (invisible) window: out of sight until it comes back, and
            // out of the other program's window it was put into.
            HideDockOf(candidate);
            candidate->hide();
            if (candidate->isWindow() && candidate->windowHandle() != nullptr &&
                candidate->windowHandle()->parent() != nullptr)
                candidate->windowHandle()->setParent(nullptr);
            continue;
        }
        if (parent == nullptr) {
            HideDockOf(candidate);
            // A native window that is no widget of ours: the widget's own native window becomes
            // its child, where the windowing system allows that.
            candidate->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
            candidate->winId();
            candidate->windowHandle()->setParent(nativeParent);
            candidate->move(left, top);
            candidate->show();
            TakeKeyboardOnClick(candidate);
            candidate->windowHandle()->requestActivate();
            continue;
        }
        // A child of the host's window, kept inside it however small that window is. The host's
        // window is where the tool window lives: placing it there shows a closed host window.
        if (!parent->window()->isVisible())
            parent->window()->show();
        if (auto* host = qobject_cast<QMainWindow*>(parent)) {
            DockInto(*host, candidate);
            continue;
        }
        HideDockOf(candidate);
        candidate->setParent(parent, Qt::Widget);
        const QSize room = parent->size() - candidate->size();
        candidate->move(std::clamp(left, 0, std::max(0, room.width())),
                        std::clamp(top, 0, std::max(0, room.height())));
        candidate->show();
        candidate->raise();
    }
}

void QtPlatform::SetClipboardText(const std::u16string& text) {
    QGuiApplication::clipboard()->setText(ToQt(text));
}

std::u16string QtPlatform::ClipboardText() {
    return QGuiApplication::clipboard()->text().toStdU16String();
}

}  // namespace navisaz
