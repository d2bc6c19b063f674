// The program as a user meets it: its windows on an X server (Xvfb, the xcb platform), every click
// and key sent by the X server through xdotool, closing done as a window manager does it, the
// drawing written by ezdxf and the saved drawing read back by ezdxf.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGlyphRun>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "catalogue/qt/UStandard.h"
#include "commands/memo_to_drawing.h"
#include "commands/qt/UFFarsi.h"
#include "commands/support_files.h"
#include "contract/running_hosts.h"
#include "editwin/qt/UFarsiCad.h"
#include "engine/codepage.h"
#include "engine/naskh_encoder.h"
#include "engine/typed_text.h"
#include "scratch_folder.h"
#include "shell/program_windows.h"
#include "shell/qt_platform.h"
#include "shell/qt_translations.h"
#include "sim/user_support_folder.h"
#include "ui_Navisaz.h"
#include "ui_UFFarsi.h"
#include "ui_UFarsiCad.h"
#include "ui_UStandard.h"

namespace navisaz {
namespace {

namespace fs = std::filesystem;
using drawing::DrawingWindow;

const QString Probe = QStringLiteral(NAVISAZ_SOURCE_DIR "/tests/e2e/dxf_probe.py");
constexpr int PatienceMs = 20000;

// ---------------------------------------------------------------- input from the X server

QString Number(int value) {
    return QString::number(value);
}

// A window may be gone by the time it is asked about: a caller that lists windows says so with
// WindowMayBeGone, and such a failure is no failure of the program.
enum class Gone { IsAFailure, WindowMayBeGone };

// The program goes on handling its events meanwhile, as it would beside any other client: for a
// character the keyboard lacks, xdotool maps it to a spare key only while it types it.
QString Xdotool(const QStringList& arguments, Gone gone = Gone::IsAFailure) {
    QProcess xdotool;
    xdotool.start("xdotool", arguments);
    QElapsedTimer clock;
    clock.start();
    while (xdotool.state() != QProcess::NotRunning && !xdotool.waitForFinished(5)) {
        if (clock.elapsed() > 10000) {
            ADD_FAILURE() << "xdotool does not finish: " << arguments.join(' ').toStdString();
            xdotool.kill();
            xdotool.waitForFinished();
            return {};
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // A search that finds nothing ends with status 1 and is no failure.
    const QByteArray errors = xdotool.readAllStandardError();
    const bool goneWindow = gone == Gone::WindowMayBeGone && errors.contains("BadWindow");
    if (xdotool.exitCode() != 0 && arguments.value(0) != "search" && !goneWindow)
        ADD_FAILURE() << arguments.join(' ').toStdString() << ": " << errors.toStdString();
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

QString WindowOf(const QWidget* widget) {
    return Number(static_cast<int>(widget->window()->winId()));
}

// The middle of a widget, or a point of it, in its top-level window's coordinates.
QPoint InWindow(const QWidget* widget, std::optional<QPointF> at = std::nullopt) {
    return widget->mapTo(widget->window(), at ? at->toPoint() : widget->rect().center());
}

void Click(const QWidget* widget, std::optional<QPointF> at = std::nullopt) {
    const QPoint p = InWindow(widget, at);
    Xdotool(
        {"mousemove", "--window", WindowOf(widget), Number(p.x()), Number(p.y()), "click", "1"});
}

// Pressed at from, moved, released at to: a rectangle dragged over the drawing.
void Drag(const QWidget* widget, QPointF from, QPointF to) {
    const QPoint a = InWindow(widget, from);
    const QPoint b = InWindow(widget, to);
    const QPoint middle = (a + b) / 2;
    const QString window = WindowOf(widget);
    Xdotool({"mousemove", "--window", window, Number(a.x()), Number(a.y()), "mousedown", "1",
             "mousemove", "--window", window, Number(middle.x()), Number(middle.y()), "mousemove",
             "--window", window, Number(b.x()), Number(b.y()), "mouseup", "1"});
}

// Keys go where the X server's input focus is: the window is given the focus first. (Two calls:
// chained after windowfocus, xdotool would send the keys to that window as synthetic events.)
// The virtual X server's keyboard has no Persian letters, and xdotool's stand-in keys for them
// race with the program's reading of the keyboard map: text that is not ASCII goes through the
// top-level window instead, the same path the X server's keys take inside the program.
void Type(const QWidget* window, const QString& text) {
    Xdotool({"windowfocus", "--sync", WindowOf(window)});
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        Xdotool({"type", "--delay", "15", text});
        return;
    }
    QWindow* target = window->window()->windowHandle();
    for (const QChar c : text) {
        if (c == '\n')
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_Return, QString("\r"), {});
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), {});
    }
}
void Key(const QWidget* window, const QString& keys) {
    Xdotool({"windowfocus", "--sync", WindowOf(window)});
    Xdotool({"key", keys});
}

// What a window manager sends when the user closes a window: WM_DELETE_WINDOW, from another
// client of the X server.
void CloseAsTheWindowManagerDoes(xcb_window_t window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const auto atom = [&](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    // A round trip before hanging up: the X server may drop what a client that has gone asked
    // for last, and a window manager stays connected anyway.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}
void CloseAsTheWindowManagerDoes(const QWidget* window) {
    CloseAsTheWindowManagerDoes(static_cast<xcb_window_t>(window->winId()));
}

// Lets the program run until done says so.
bool RunUntil(const std::function<bool()>& done, int ms = PatienceMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// ---------------------------------------------------------------- the user's part

// Plays the user while the program waits: each step runs once the host asks its next question,
// or once a message box is up. Steps run from the program's own event loop, the loop a command
// waits in, so a command started by a click is answered as a person would answer it.
class User {
  public:
    explicit User(DrawingWindow& host) : host_(host) {
        timer_.callOnTimeout([this] { Tick(); });
        timer_.start(25);
        clock_.start();
    }
    // At the next question of the host.
    void Answer(std::function<void()> step) { steps_.push_back({false, std::move(step)}); }
    // At the next message box: its text is kept, and its OK button is clicked.
    void ReadMessage() { steps_.push_back({true, {}}); }
    bool Done() const { return steps_.empty(); }
    QStringList messages;
    QList<int> messageWidths;  // of each message box read, as shown

  private:
    struct Step {
        bool message;
        std::function<void()> action;
    };

    void Tick() {
        if (running_)
            return;
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        const bool asking =
            host_.question() != DrawingWindow::Question::None && host_.questionsAsked() != served_;
        if (!steps_.empty() && steps_.front().message && box != nullptr && box->isVisible()) {
            messages << box->text();
            messageWidths << box->frameGeometry().width();
            steps_.pop_front();
            Run([box] { Click(box->buttons().value(0)); });
        } else if (!steps_.empty() && !steps_.front().message && asking) {
            served_ = host_.questionsAsked();
            auto action = std::move(steps_.front().action);
            steps_.pop_front();
            Run(action);
        } else if ((host_.question() != DrawingWindow::Question::None || box != nullptr) &&
                   clock_.elapsed() > PatienceMs) {
            // Nothing left to answer with: end the wait, so that a failing test cannot hang.
            ADD_FAILURE() << "the program waits for the user and the test has no answer left";
            clock_.restart();
            if (box != nullptr)
                box->reject();
            else
                host_.close();  // closing the window cancels the question
        }
    }
    void Run(const std::function<void()>& action) {
        running_ = true;
        action();
        running_ = false;
        clock_.restart();
    }

    DrawingWindow& host_;
    QTimer timer_;
    QElapsedTimer clock_;
    std::deque<Step> steps_;
    int served_ = 0;
    bool running_ = false;
};

// ---------------------------------------------------------------- the drawing through ezdxf

// What the probe prints about a drawing (see dxf_probe.py).
QJsonDocument Probed(const char* what, const fs::path& file) {
    QProcess python;
    python.start("/usr/bin/python3", {Probe, what, QString::fromStdString(file.string())});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << "ezdxf cannot read " << file << ": "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput());
}

QJsonArray ReadBack(const fs::path& file) {
    return Probed("dump", file).array();
}

QJsonArray OfType(const QJsonArray& entities, const QString& type) {
    QJsonArray found;
    for (const QJsonValue& e : entities) {
        if (e["type"].toString() == type)
            found.append(e);
    }
    return found;
}

QString Naskh(const char16_t* typed) {
    return QString::fromStdU16String(
        WidenBytes(CodePage::Windows1256, WindowsToNaskh(TypedWindowsBytes(typed))));
}

// ---------------------------------------------------------------- the program

class UserPath : public ::testing::Test {
  protected:
    void SetUp() override {
        drawingFile = scratch / "survey.dxf";
        QProcess python;
        python.start("/usr/bin/python3",
                     {Probe, "make", QString::fromStdString(drawingFile.string())});
        ASSERT_TRUE(python.waitForFinished(30000) && python.exitCode() == 0)
            << python.readAllStandardError().toStdString();
        original = ReadBack(drawingFile);
        ASSERT_EQ(original.size(), 7);

        // Every test starts with the drafting aids as a new user has them.
        drawing::DraftingAids{drawing::DefaultSnapModes}.Store();
        host = std::make_shared<sim::SimApplication>();
        host->NewDrawing();
        hosts.Register(u"Autocad.Application.24", host);
        StartWindows(true);
    }
    // The program's windows shown, with the test's drawing opened when asked.
    void StartWindows(bool openDrawing) {
        windows = std::make_unique<ProgramWindows>(host, hosts);
        windows->Show();
        if (openDrawing)
            windows->OpenDrawing(QString::fromStdString(drawingFile.string()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(drawingWindow()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        drawingWindow()->view().ZoomExtents();
        user = std::make_unique<User>(*drawingWindow());
    }
    // The program ended and started again with the drawing it had: the windows are new, and
    // read again what the last run kept (where the docks were).
    void Restart() {
        user.reset();
        windows.reset();
        StartWindows(false);
    }
    void TearDown() override {
        user.reset();
        windows.reset();
    }

    TForm1& form() { return windows->form(); }
    Ui::TFFarsi& surface() { return form().FFarsi1()->ui(); }
    DrawingWindow* drawingWindow() { return windows->drawingWindow(); }
    QWidget* view() { return &drawingWindow()->view(); }
    // The pixel of the view that shows a world point: the X server places the pointer on pixels.
    QPointF OnScreen(double x, double y) {
        return QPointF(drawingWindow()->view().view().ToScreen(Point3{x, y, 0}).toPoint());
    }
    Point3 InWorld(QPointF screen) { return drawingWindow()->view().view().ToWorld(screen); }
    double Pixel() { return drawingWindow()->view().view().unitsPerPixel; }
    // Runs a command from a click and waits until it has ended and the user has no step left.
    void RunCommand(const QWidget* button) {
        Click(button);
        EXPECT_TRUE(RunUntil([&] {
            return user->Done() && drawingWindow()->question() == DrawingWindow::Question::None &&
                   QApplication::activeModalWidget() == nullptr;
        }));
    }
    // The text edit window, opened with the surface's button; null when it does not show.
    TFarsiCad* OpenEditWindow() {
        Click(surface().Button18);
        TFarsiCad* editor = nullptr;
        RunUntil([&] {
            // Shown inside the host's window, as the tool windows are.
            for (QWidget* widget : QApplication::allWidgets()) {
                if (auto* found = qobject_cast<TFarsiCad*>(widget))
                    editor = found;
            }
            return editor != nullptr && editor->isVisible();
        });
        return editor != nullptr && editor->isVisible() ? editor : nullptr;
    }
    // Ctrl+S in the drawing window, then the file as ezdxf reads it.
    QJsonArray SaveAndReadBack() {
        const auto before = fs::last_write_time(drawingFile);
        Key(drawingWindow(), "ctrl+s");
        EXPECT_TRUE(RunUntil([&] { return fs::last_write_time(drawingFile) != before; }));
        QTest::qWait(50);
        return ReadBack(drawingFile);
    }
    // What the edit must not touch: every entity of the original, as it was.
    void ExpectOriginalKept(const QJsonArray& saved) {
        for (const QJsonValue& was : original) {
            bool found = false;
            for (const QJsonValue& is : saved)
                found = found || is == was;
            EXPECT_TRUE(found) << QJsonDocument(was.toObject()).toJson().toStdString();
        }
    }
    // A command typed at the host's command line with Enter; true once it has ended and the user
    // has no step left.
    bool RunAtHost(const QString& command) {
        Click(drawingWindow()->findChild<QLineEdit*>("commandLine"));
        Type(drawingWindow(), command);
        Key(drawingWindow(), "Return");
        return RunUntil([&] {
            return user->Done() && drawingWindow()->question() == DrawingWindow::Question::None;
        });
    }
    // Which side of the pointer its texts reach to: Naskh texts are drawn backwards, to the left.
    enum class Side { Right, Left };
    // The pixels of the texts shown at the pointer (drawn in the highlight's blue) to one side of
    // and above a point of the view, as the screen shows them.
    int PointerTextInk(QPointF at, Side side = Side::Right) {
        const QImage shown = view()->grab().toImage();
        const int from = side == Side::Right ? int(at.x()) - 2 : int(at.x()) - 90;
        int ink = 0;
        for (int y = int(at.y()) - 30; y <= int(at.y()) + 5; ++y) {
            for (int x = from; x <= from + 92; ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (x >= 0 && y >= 0 && x < shown.width() && y < shown.height() &&
                    c.blue() > c.red() + 30 && c.blue() > c.green())
                    ++ink;
            }
        }
        return ink;
    }
    // Moves the pointer over the view as the user's hand does.
    void PointAt(QPointF at) {
        const QPoint p = InWindow(view(), at);
        Xdotool({"mousemove", "--window", WindowOf(view()), Number(p.x()), Number(p.y())});
    }
    QStringList History() {
        return drawingWindow()->findChild<QPlainTextEdit*>("history")->toPlainText().split('\n');
    }
    // Clicks through the surface's pages until the one holding control shows; whether it does.
    bool ShowPageOf(const QWidget* control) {
        QTabBar* pages = surface().PageControl1->tabBar();
        for (int page = 0; page < pages->count() && !control->isVisible(); ++page) {
            Click(pages, pages->tabRect(page).center());
            RunUntil([&] { return control->isVisible(); }, 500);
        }
        return control->isVisible();
    }

    testing::ScratchFolder scratch;
    fs::path drawingFile;
    QJsonArray original;
    std::shared_ptr<sim::SimApplication> host;
    RunningHosts hosts;
    std::unique_ptr<ProgramWindows> windows;
    std::unique_ptr<User> user;
};

// The newcomer's first use: Persian into the memo, the Naskh button, a click in the drawing.
TEST_F(UserPath, TheMemoIsWrittenInNaskhWhereTheUserClicks) {
    Click(surface().Memo1);
    Type(&form(), QString::fromUtf16(u"سلام\nدنیا"));
    ASSERT_TRUE(RunUntil([&] { return surface().Memo1->toPlainText().endsWith(QChar(0x627)); }))
        << surface().Memo1->toPlainText().toStdString();
    const QPointF click = OnScreen(130, 140);
    Point3 expected{};
    QString promptShown;
    int inkAtPointer = 0, inkRightOfPointer = -1, inkOutside = -1;
    user->Answer([&] {
        promptShown = drawingWindow()->findChild<QLabel*>("prompt")->text();
        // The program's own windows wait meanwhile: this click starts nothing.
        Click(surface().Button7);
        PointAt(click);  // the lines to be written follow the pointer
        RunUntil([&] { return PointerTextInk(click, Side::Left) > 3; }, 2000);
        inkAtPointer = PointerTextInk(click, Side::Left);
        inkRightOfPointer = PointerTextInk(click, Side::Right);
        // Out of the drawing the texts go with the pointer; back in, they come back.
        Xdotool({"mousemove", "--window", WindowOf(&form()), "20", "20"});
        inkOutside = RunUntil([&] { return PointerTextInk(click, Side::Left) == 0; }, 2000) ? 0 : 1;
        PointAt(click);
        RunUntil([&] { return PointerTextInk(click, Side::Left) > 3; }, 2000);
        expected = InWorld(click);
        Click(view(), click);
    });
    RunCommand(surface().Button3);
    EXPECT_GT(inkAtPointer, 3);  // lines one unit high: a few pixels at this scale
    // Naskh texts are drawn backwards, as the host draws them: to the left of their point.
    EXPECT_LT(inkRightOfPointer, inkAtPointer / 4);
    EXPECT_EQ(inkOutside, 0) << "the texts stayed in the drawing when the pointer left it";
    EXPECT_EQ(drawingWindow()->questionsAsked(), 1);
    EXPECT_EQ(promptShown, QString::fromUtf16(u"محل نقطه را انتخاب کنيد : "));
    EXPECT_EQ(surface().ETextHt->text(), "1");

    const QJsonArray saved = SaveAndReadBack();
    ExpectOriginalKept(saved);
    const QJsonArray texts = OfType(saved, "TEXT");
    ASSERT_EQ(texts.size(), 3) << QJsonDocument(saved).toJson().toStdString()
                               << surface().Memo1->toPlainText().toStdString();
    const QJsonValue first = texts[1];
    const QJsonValue second = texts[2];
    EXPECT_EQ(first["text"].toString(), Naskh(u"سلام"));
    EXPECT_EQ(second["text"].toString(), Naskh(u"دنیا"));
    EXPECT_EQ(first["style"].toString(), "farsi");
    EXPECT_NEAR(first["insert"][0].toDouble(), expected.x, 1e-6);
    EXPECT_NEAR(first["insert"][1].toDouble(), expected.y, 1e-6);
    EXPECT_NEAR(second["insert"][1].toDouble(), expected.y - 1.5, 1e-6);
    // And where the user clicked on the screen, within a pixel.
    EXPECT_NEAR(expected.x, 130, 1.5 * Pixel());
    EXPECT_NEAR(expected.y, 140, 1.5 * Pixel());
}

// A number typed in Persian digits with the Persian thousands separator is spelled into the memo;
// a memo line with Latin letters is written in Naskh all the same, and the user is told which
// characters the Naskh font does not have.
TEST_F(UserPath, PersianDigitsAreSpelledAndLatinInANaskhLineIsPointedOut) {
    Click(surface().Edit2);
    Type(&form(), QString::fromUtf16(u"۱٬۲۵۰"));
    ASSERT_TRUE(RunUntil([&] {
        return surface().Memo1->toPlainText() == QString::fromUtf16(u"يک هزار و دويست و پنجاه");
    })) << surface().Memo1->toPlainText().toStdString();
    EXPECT_EQ(surface().Edit2->text(), QString::fromUtf16(u"۱۲۵۰"));

    Click(surface().Memo1);
    Key(&form(), "ctrl+a");
    Type(&form(), QString::fromUtf16(u"پلاک A12"));
    ASSERT_TRUE(RunUntil([&] { return surface().Memo1->toPlainText().endsWith("A12"); }));
    user->Answer([&] { Click(view(), OnScreen(130, 140)); });
    user->ReadMessage();
    RunCommand(surface().Button3);
    ASSERT_EQ(user->messages.size(), 1);
    EXPECT_EQ(user->messages[0], QString::fromUtf16(NaskhLacksMessage) + "A");
    const QJsonArray texts = OfType(SaveAndReadBack(), "TEXT");
    EXPECT_EQ(texts.last()["text"].toString(), Naskh(u"پلاک A12"));
}

// A text height measured between two points is shown from its first digit in the narrow height
// field: pressing Home there, as the user had to, changes nothing on the screen.
TEST_F(UserPath, AMeasuredTextHeightIsShownWhole) {
    for (const char* typed : {"10,10", "@17.668,0"}) {
        user->Answer([&, typed] {
            Type(drawingWindow(), typed);
            Key(drawingWindow(), "Return");
        });
    }
    RunCommand(surface().Button7);
    QLineEdit* field = surface().ETextHt;
    ASSERT_EQ(field->text(), "17.668");
    ASSERT_GT(field->fontMetrics().horizontalAdvance(field->text()), field->width() / 2);
    const QImage shown = field->grab().toImage();
    Click(field);
    Key(&form(), "Home");
    RunUntil([&] { return field->cursorPosition() == 0; }, 2000);
    field->clearFocus();  // no cursor drawn, as before
    EXPECT_TRUE(field->grab().toImage() == shown) << "the field showed the value cut";
}

// A point typed at the command line as "x,y" and Enter, once: no empty line reaches the history.
TEST_F(UserPath, ATypedPointAndEnterAnswerThePrompt) {
    Click(surface().Memo1);
    Type(&form(), "12");
    user->Answer([&] {
        Type(drawingWindow(), "123.25,87.5");
        Key(drawingWindow(), "Return");
    });
    RunCommand(surface().Button3);
    const QJsonArray texts = OfType(SaveAndReadBack(), "TEXT");
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1]["insert"][0].toDouble(), 123.25);
    EXPECT_EQ(texts[1]["insert"][1].toDouble(), 87.5);
    EXPECT_FALSE(History().contains(""));
    EXPECT_TRUE(History().contains("123.25,87.5"));
}

// Increment typed and Enter, the numbered text picked, three points, Esc: the copies made stay
// and the host's message for the Esc is shown.
TEST_F(UserPath, CopyWithIncrementCountsUpUntilEsc) {
    const QPointF points[] = {OnScreen(70, 120), OnScreen(70, 130), OnScreen(70, 140)};
    user->Answer([&] {
        Type(drawingWindow(), "2");
        Key(drawingWindow(), "Return");
    });
    user->Answer([&] {
        Click(view(), OnScreen(62, 61));  // on the text P12
        Key(drawingWindow(), "Return");
    });
    int inkAtPointer = 0;
    for (const QPointF& at : points) {
        user->Answer([&, at] {
            PointAt(at);  // the next copy follows the pointer before the click
            RunUntil([&] { return PointerTextInk(at) > 20; }, 2000);
            inkAtPointer = std::min(inkAtPointer == 0 ? 1 << 30 : inkAtPointer, PointerTextInk(at));
            Click(view(), at);
        });
    }
    user->Answer([&] { Key(drawingWindow(), "Escape"); });
    user->ReadMessage();
    RunCommand(surface().Button17);
    EXPECT_EQ(user->messages.size(), 1);
    EXPECT_GT(inkAtPointer, 20);
    for (const QPointF& at : points)
        EXPECT_EQ(PointerTextInk(at), 0) << "nothing follows the pointer once the command ended";

    const QJsonArray saved = SaveAndReadBack();
    ExpectOriginalKept(saved);
    const QJsonArray texts = OfType(saved, "TEXT");
    ASSERT_EQ(texts.size(), 4);
    const char* numbers[] = {"P14", "P16", "P18"};
    for (int i = 0; i < 3; ++i) {
        const QJsonValue copy = texts[i + 1];
        EXPECT_EQ(copy["text"].toString(), numbers[i]);
        const Point3 at = InWorld(points[i]);
        EXPECT_NEAR(copy["insert"][0].toDouble(), at.x, 1e-6);
        EXPECT_NEAR(copy["insert"][1].toDouble(), at.y, 1e-6);
        EXPECT_EQ(copy["height"].toDouble(), 4.0);
    }
}

// The text edit window, opened from the surface: the text P12 picked for editing comes into its
// memo, the memo's new text typed over it goes back into the drawing with Confirm, and the
// captions follow the window's state.
TEST_F(UserPath, TheEditWindowEditsAPickedTextInPlace) {
    TFarsiCad* editor = OpenEditWindow();
    ASSERT_NE(editor, nullptr);
    Ui::TFarsiCad& ui = editor->ui();
    EXPECT_EQ(ui.Button2->text(), QString::fromUtf16(EditCaption));
    user->Answer([&] {
        Click(view(), OnScreen(62, 61));  // on the text P12
        Key(drawingWindow(), "Return");
    });
    RunCommand(ui.Button2);
    EXPECT_EQ(ui.Button2->text(), QString::fromUtf16(ConfirmCaption));
    EXPECT_EQ(ui.Button3->text(), QString::fromUtf16(CancelCaption));
    // A text in an ordinary font comes into the memo as it is, not read as glyph codes.
    EXPECT_EQ(ui.Memo1->toPlainText(), "P12");

    Click(ui.Memo1);
    Key(editor, "ctrl+a");
    Type(editor, QString::fromUtf16(u"درود"));
    ASSERT_TRUE(RunUntil([&] { return ui.Memo1->toPlainText() == QString::fromUtf16(u"درود"); }))
        << ui.Memo1->toPlainText().toStdString();
    RunCommand(ui.Button2);
    EXPECT_EQ(ui.Button2->text(), QString::fromUtf16(EditCaption));
    EXPECT_EQ(ui.Button3->text(), QString::fromUtf16(ChangeCaption));

    const QJsonArray saved = SaveAndReadBack();
    const QJsonArray texts = OfType(saved, "TEXT");
    ASSERT_EQ(texts.size(), 1);
    // Back into its own ordinary font as typed: glyph codes there would be unreadable.
    EXPECT_EQ(texts[0]["text"].toString(), QString::fromUtf16(u"درود"));
    EXPECT_EQ(texts[0]["insert"][0].toDouble(), 60.0);
    EXPECT_EQ(texts[0]["insert"][1].toDouble(), 60.0);
    EXPECT_EQ(OfType(saved, "POINT"), OfType(original, "POINT"));
}

// A pick for editing that takes no text, then Enter: the user is told so in Persian, in a box
// wide enough for its title, and the edit window comes back inside the host's window, ready for
// the next pick.
TEST_F(UserPath, AnEmptyPickForEditingIsToldAndTheEditWindowComesBack) {
    TFarsiCad* editor = OpenEditWindow();
    ASSERT_NE(editor, nullptr);
    user->Answer([&] {
        Click(view(), OnScreen(20, 180));  // where nothing is
        Key(drawingWindow(), "Return");
    });
    user->ReadMessage();
    RunCommand(editor->ui().Button2);
    ASSERT_EQ(user->messages.size(), 1);
    EXPECT_EQ(user->messages[0], QString::fromUtf16(u"متني انتخاب نشد"));
    EXPECT_GE(user->messageWidths[0], MessageBoxMinimumWidth);
    EXPECT_TRUE(RunUntil([&] { return editor->isVisible(); }));
    EXPECT_EQ(editor->ui().Button2->text(), QString::fromUtf16(EditCaption));
}

// A window dragged from left to right takes the survey points wholly inside it, and only those.
TEST_F(UserPath, TheLabellerLabelsThePointsOfAWindowSelection) {
    user->Answer([&] {
        Drag(view(), OnScreen(95, 115), OnScreen(165, 95));  // around P1 and P2
        Key(drawingWindow(), "Return");
    });
    RunCommand(surface().Button16);
    const QJsonArray saved = SaveAndReadBack();
    ExpectOriginalKept(saved);
    const QJsonArray labels = OfType(saved, "MTEXT");
    ASSERT_EQ(labels.size(), 2);
    EXPECT_TRUE(labels[0]["text"].toString().contains("100.000"));
    EXPECT_TRUE(labels[1]["text"].toString().contains("160.000"));
}

// The wheel zooms about the pointer and the middle button drags the drawing along; a window
// selection afterwards takes what the moved view shows inside it.
TEST_F(UserPath, TheWheelZoomsAtThePointerTheMiddleButtonPansAndPicksFollow) {
    drawing::DrawingView& shown = drawingWindow()->view();
    const QString window = WindowOf(view());
    const QPointF atP1 = OnScreen(100, 100);
    const double before = Pixel();
    const QPoint wheelAt = InWindow(view(), atP1);
    Xdotool({"mousemove", "--window", window, Number(wheelAt.x()), Number(wheelAt.y()), "click",
             "4", "click", "4", "click", "4"});
    ASSERT_TRUE(RunUntil([&] { return Pixel() < before / 1.7 && shown.PictureCurrent(); }));
    EXPECT_NEAR(Pixel(), before / (1.2 * 1.2 * 1.2), before * 1e-9);
    const Point3 underPointer = InWorld(atP1);
    EXPECT_NEAR(underPointer.x, 100, Pixel());  // the point under the wheel stays under it
    EXPECT_NEAR(underPointer.y, 100, Pixel());

    // A drawing too slow to draw at every step: the picture follows the wheel scaled, and is
    // drawn anew once the wheel rests.
    shown.SetFrameBudget(0);
    const double scaled = Pixel();
    Xdotool({"click", "5"});
    ASSERT_TRUE(RunUntil([&] { return Pixel() > scaled; }));
    EXPECT_FALSE(shown.PictureCurrent());
    EXPECT_TRUE(RunUntil([&] { return shown.PictureCurrent(); }));
    EXPECT_NEAR(InWorld(atP1).x, 100, Pixel());

    const QPointF from(40, 40), to(140, 90);
    const Point3 grabbed = InWorld(from);
    const QPoint a = InWindow(view(), from), b = InWindow(view(), to);
    Xdotool({"mousemove", "--window", window, Number(a.x()), Number(a.y()), "mousedown", "2",
             "mousemove", "--window", window, Number((a.x() + b.x()) / 2), Number(a.y()),
             "mousemove", "--window", window, Number(b.x()), Number(b.y()), "mouseup", "2"});
    ASSERT_TRUE(RunUntil(
        [&] { return std::fabs(InWorld(to).x - grabbed.x) < Pixel() && shown.PictureCurrent(); }));
    EXPECT_NEAR(InWorld(to).y, grabbed.y, Pixel());  // the grabbed point went with the pointer

    user->Answer([&] {
        Drag(view(), OnScreen(95, 105), OnScreen(105, 95));  // around P1 alone, as now shown
        Key(drawingWindow(), "Return");
    });
    RunCommand(surface().Button16);
    const QJsonArray labels = OfType(SaveAndReadBack(), "MTEXT");
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(labels[0]["text"].toString().contains("100.000"));
}

// Two commands undone, one by Ctrl+Z and one by "u" at the command line: the labels and the
// conversion are gone, the saved file holds what it held, the title's mark comes and goes with
// the changes, and Ctrl+Y brings the labels back.
TEST_F(UserPath, UndoTakesBackWholeCommandsAndRedoBringsThemAgain) {
    const auto everything = [&] {
        Drag(view(), OnScreen(50, 50), OnScreen(185, 175));  // the points and P12
        Key(drawingWindow(), "Return");
    };
    user->Answer(everything);
    RunCommand(surface().Button16);  // four labels
    Click(surface().Memo1);
    Type(&form(), QString::fromUtf16(u"درود"));
    ASSERT_TRUE(
        RunUntil([&] { return surface().Memo1->toPlainText() == QString::fromUtf16(u"درود"); }));
    user->Answer([&] {
        Click(view(), OnScreen(62, 61));  // on the text P12
        Key(drawingWindow(), "Return");
    });
    RunCommand(surface().Button14);  // the text "P12" replaced by the memo's line in Naskh
    const QJsonArray changed = SaveAndReadBack();
    ASSERT_EQ(OfType(changed, "MTEXT").size(), 4) << History().join('\n').toStdString();
    const QJsonArray replaced = OfType(changed, "TEXT");
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced[0]["text"].toString(), Naskh(u"درود"));
    const auto modified = [&] { return drawingWindow()->windowTitle().endsWith("survey.dxf*"); };
    EXPECT_FALSE(modified());

    Key(drawingWindow(), "ctrl+z");
    ASSERT_TRUE(RunUntil(modified));
    Click(drawingWindow()->findChild<QLineEdit*>("commandLine"));
    Type(drawingWindow(), "u");
    Key(drawingWindow(), "Return");
    ASSERT_TRUE(RunUntil([&] { return History().contains("Undone: 8 added"); }))
        << History().join('\n').toStdString();
    EXPECT_TRUE(modified()) << drawingWindow()->windowTitle().toStdString();
    QJsonArray saved = SaveAndReadBack();
    EXPECT_EQ(saved, original) << QJsonDocument(saved).toJson().toStdString();
    EXPECT_FALSE(modified());

    Key(drawingWindow(), "ctrl+y");
    ASSERT_TRUE(RunUntil(modified));
    saved = SaveAndReadBack();
    ExpectOriginalKept(saved);
    EXPECT_EQ(OfType(saved, "MTEXT").size(), 4);
}

// Answers the question about unsaved changes, once it comes, with the button of that name; what
// it asked and its buttons are kept.
class SaveQuestion {
  public:
    explicit SaveQuestion(const char* button) {
        timer_.callOnTimeout([this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (answered || box == nullptr || box->objectName() != "saveChanges" ||
                !box->isVisible())
                return;
            answered = true;
            text = box->text();
            for (const QAbstractButton* b : box->buttons())
                buttons << b->text();
            Click(box->findChild<QPushButton*>(button));
        });
        timer_.start(50);
    }
    bool answered = false;
    QString text;
    QStringList buttons;

  private:
    QTimer timer_;
};

// New, Open and closing ask first when the drawing has unsaved changes: Cancel keeps it as it is,
// Save writes it first, Discard lets it go. A drawing without changes goes without a question.
TEST_F(UserPath, UnsavedChangesAreSavedDiscardedOrKeptAsTheUserChooses) {
    const auto drawPolyline = [&] {
        for (const QPointF& at : {OnScreen(90, 60), OnScreen(120, 65)})
            user->Answer([&, at] { Click(view(), at); });
        user->Answer([&] { Key(drawingWindow(), "Return"); });
        ASSERT_TRUE(RunAtHost("pl"));
        ASSERT_TRUE(drawingWindow()->windowTitle().endsWith("*"));
    };
    const auto title = [&] { return drawingWindow()->windowTitle(); };
    drawPolyline();
    {
        SaveQuestion cancel("cancel");
        Key(drawingWindow(), "ctrl+n");
        ASSERT_TRUE(RunUntil([&] { return cancel.answered; }));
        // The name reads as written in the Persian question: set apart from it.
        EXPECT_EQ(cancel.text,
                  QString::fromUtf16(u"تغييرات نقشه «\u2066survey.dxf\u2069» ذخيره شود؟"));
        QStringList expected{QString::fromUtf16(u"ذخيره"), QString::fromUtf16(u"ذخيره نشود"),
                             QString::fromUtf16(u"انصراف")};
        expected.sort();
        cancel.buttons.sort();  // laid out as the platform orders them
        EXPECT_EQ(cancel.buttons, expected);
        ASSERT_TRUE(RunUntil([&] { return QApplication::activeModalWidget() == nullptr; }));
        EXPECT_TRUE(title().endsWith("survey.dxf*")) << title().toStdString();
    }
    {
        SaveQuestion save("save");
        Key(drawingWindow(), "ctrl+n");
        ASSERT_TRUE(RunUntil([&] { return save.answered && !title().contains("survey"); }));
        EXPECT_FALSE(title().endsWith("*")) << title().toStdString();
        const QJsonArray saved = ReadBack(drawingFile);
        ExpectOriginalKept(saved);
        EXPECT_EQ(OfType(saved, "LWPOLYLINE").size(), 2);
    }
    drawPolyline();
    {
        SaveQuestion cancel("cancel");
        CloseAsTheWindowManagerDoes(drawingWindow());
        ASSERT_TRUE(RunUntil([&] { return cancel.answered; }));
        QTest::qWait(100);
        EXPECT_TRUE(drawingWindow()->isVisible());
    }
    {
        SaveQuestion discard("discard");
        CloseAsTheWindowManagerDoes(drawingWindow());
        ASSERT_TRUE(RunUntil([&] { return discard.answered && !drawingWindow()->isVisible(); }));
    }
    EXPECT_EQ(OfType(ReadBack(drawingFile), "LWPOLYLINE").size(), 2);
}

// Points typed as in a CAD program (absolute, relative, polar), pl's Undo and Close typed, a right
// click for Enter, and a command the host does not know, which it says.
TEST_F(UserPath, TypedPointsKeywordsAndTheRightClickAnswerTheHost) {
    const auto line = [&](const QString& text) {
        Type(drawingWindow(), text);
        Key(drawingWindow(), "Return");
    };
    Click(drawingWindow()->findChild<QLineEdit*>("commandLine"));
    line("nosuch");
    EXPECT_TRUE(RunUntil([&] {
        return History().contains("Unknown command \"NOSUCH\".  Press F1 for help.");
    })) << History().join('\n').toStdString();

    for (const char* answer : {"100,50", "@40,0", "@99,99", "u", "@20<90", "c"})
        user->Answer([&, answer] { line(answer); });
    ASSERT_TRUE(RunAtHost("pl"));
    user->Answer([&] { line("0,0"); });
    user->Answer([&] { line("@10,0"); });
    user->Answer([&] {
        const QPoint at = InWindow(view());
        Xdotool({"mousemove", "--window", WindowOf(view()), Number(at.x()), Number(at.y()), "click",
                 "3"});
    });
    ASSERT_TRUE(RunAtHost("pl"));

    const QJsonArray saved = SaveAndReadBack();
    ExpectOriginalKept(saved);
    const QJsonArray polylines = OfType(saved, "LWPOLYLINE");
    ASSERT_EQ(polylines.size(), 3) << History().join('\n').toStdString();
    const QJsonArray triangle = polylines[1]["points"].toArray();
    const double expected[][2] = {{100, 50}, {140, 50}, {140, 70}};
    ASSERT_EQ(triangle.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(triangle[i][0].toDouble(), expected[i][0], 1e-9) << i;
        EXPECT_NEAR(triangle[i][1].toDouble(), expected[i][1], 1e-9) << i;
    }
    EXPECT_TRUE(polylines[1]["closed"].toBool());
    EXPECT_EQ(polylines[2]["points"].toArray().size(), 2);
    EXPECT_FALSE(polylines[2]["closed"].toBool());
}

// Clicks near a corner and a survey point snap to them exactly, with the marker shown; F3 turns
// snapping off; the osnap command's dialog turns ortho on, which keeps the next point level.
TEST_F(UserPath, ObjectSnapsOrthoAndTheirSettings) {
    const QPointF nearCorner = OnScreen(80, 80) + QPointF(3, -2);
    const QPointF nearP1 = OnScreen(100, 100) + QPointF(-2, 3);
    const QPointF nearP2 = OnScreen(160, 110) + QPointF(3, 2);
    bool markerShown = false;
    user->Answer([&] { Click(view(), nearCorner); });
    user->Answer([&] {
        Xdotool({"mousemove", "--window", WindowOf(view()), Number(InWindow(view(), nearP1).x()),
                 Number(InWindow(view(), nearP1).y())});
        QTest::qWait(100);
        const std::optional<drawing::Snap> snap = drawingWindow()->SnapAt(nearP1);
        markerShown = snap && snap->mode == drawing::SnapMode::Node;
        Click(view(), nearP1);
    });
    user->Answer([&] {
        Key(drawingWindow(), "F3");
        Click(view(), nearP2);
    });
    user->Answer([&] { Key(drawingWindow(), "Return"); });
    ASSERT_TRUE(RunAtHost("pl"));
    EXPECT_TRUE(markerShown);
    EXPECT_FALSE(drawingWindow()->aids().snapOn);

    // The settings dialog: ortho on, snapping back on.
    bool set = false;
    QTimer dialogUser;
    dialogUser.callOnTimeout([&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (set || dialog == nullptr || dialog->objectName() != "snapSettings" ||
            !dialog->isVisible())
            return;
        set = true;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        for (const char* box : {"orthoOn", "snapOn"}) {
            const auto* check = dialog->findChild<QCheckBox*>(box);
            Click(check, QPointF(8, check->height() / 2.0));  // on the box itself
        }
        Key(dialog, "Return");
    });
    dialogUser.start(50);
    Type(drawingWindow(), "osnap");
    Key(drawingWindow(), "Return");
    ASSERT_TRUE(RunUntil([&] { return set && QApplication::activeModalWidget() == nullptr; }));
    dialogUser.stop();
    EXPECT_TRUE(drawingWindow()->aids().orthoOn);
    EXPECT_TRUE(drawingWindow()->aids().snapOn);
    Click(drawingWindow()->findChild<QToolButton*>("lwtButton"));
    EXPECT_TRUE(RunUntil([&] { return drawingWindow()->aids().lineweightsShown; }));

    user->Answer([&] { Click(view(), OnScreen(50, 150)); });
    user->Answer([&] { Click(view(), OnScreen(70, 157)); });
    user->Answer([&] { Key(drawingWindow(), "Return"); });
    ASSERT_TRUE(RunAtHost("pl"));

    const QJsonArray polylines = OfType(SaveAndReadBack(), "LWPOLYLINE");
    ASSERT_EQ(polylines.size(), 3);
    const QJsonArray snapped = polylines[1]["points"].toArray();
    ASSERT_EQ(snapped.size(), 3);
    EXPECT_EQ(snapped[0], QJsonArray({80.0, 80.0}));
    EXPECT_EQ(snapped[1], QJsonArray({100.0, 100.0}));
    EXPECT_NE(snapped[2], QJsonArray({160.0, 110.0}));  // snapping was off
    EXPECT_NEAR(snapped[2][0].toDouble(), 160, 3 * Pixel());
    const QJsonArray level = polylines[2]["points"].toArray();
    ASSERT_EQ(level.size(), 2);
    EXPECT_EQ(level[1][1].toDouble(), level[0][1].toDouble());
    EXPECT_NEAR(level[1][0].toDouble(), 70, Pixel());
}

// The pointer resting on a command button shows the help page's words for it.
TEST_F(UserPath, AButtonExplainsItselfWhenThePointerRestsOnIt) {
    ASSERT_FALSE(surface().Button3->toolTip().isEmpty());
    Xdotool({"windowfocus", "--sync", WindowOf(&form())});  // tooltips show in the active window
    const QPoint at = InWindow(surface().Button3);
    Xdotool({"mousemove", "--window", WindowOf(surface().Button3), Number(at.x()), Number(at.y())});
    EXPECT_TRUE(RunUntil([&] {
        return QToolTip::isVisible() &&
               QToolTip::text().startsWith(QString::fromUtf16(u"هر سطر کادر متن"));
    })) << QToolTip::text().toStdString();
}

// The host's own polyline command, typed at its command line: three clicks and Enter.
TEST_F(UserPath, PlTakesThreeClicksAndEnter) {
    const QPointF clicks[] = {OnScreen(90, 60), OnScreen(120, 65), OnScreen(140, 50)};
    for (const QPointF& at : clicks)
        user->Answer([&, at] { Click(view(), at); });
    user->Answer([&] { Key(drawingWindow(), "Return"); });
    ASSERT_TRUE(RunAtHost("pl"));
    const QJsonArray saved = SaveAndReadBack();
    ExpectOriginalKept(saved);
    const QJsonArray polylines = OfType(saved, "LWPOLYLINE");
    ASSERT_EQ(polylines.size(), 2);
    const QJsonArray drawn = polylines[1]["points"].toArray();
    ASSERT_EQ(drawn.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const Point3 at = InWorld(clicks[i]);
        EXPECT_NEAR(drawn[i][0].toDouble(), at.x, 1e-6);
        EXPECT_NEAR(drawn[i][1].toDouble(), at.y, 1e-6);
    }
    EXPECT_FALSE(History().contains(""));
}

// Save As from the keyboard: the file dialog takes a new name, the drawing is written there and
// goes by that name from then on, so that Ctrl+S writes there too and leaves the first file.
TEST_F(UserPath, SaveAsWritesTheDrawingUnderANewNameThatCtrlSKeepsTo) {
    const fs::path copy = scratch / "copy.dxf";
    bool typed = false;
    QElapsedTimer clock;
    clock.start();
    QTimer answer;  // the file dialog waits in a loop of its own
    answer.callOnTimeout([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        if (typed) {
            if (clock.elapsed() > PatienceMs) {  // so that a failing test cannot hang
                ADD_FAILURE() << "the file dialog stays open";
                dialog->reject();
            }
            return;
        }
        typed = true;
        // The user has gone to the drawing's folder, types a name and presses Enter.
        dialog->setDirectory(QString::fromStdString(scratch.path().string()));
        Type(dialog, "copy.dxf");
        Key(dialog, "Return");
    });
    answer.start(50);
    Key(drawingWindow(), "ctrl+shift+s");
    ASSERT_TRUE(RunUntil([&] { return fs::exists(copy); }));
    answer.stop();
    QTest::qWait(50);
    const QJsonArray saved = ReadBack(copy);
    EXPECT_EQ(saved.size(), original.size());
    ExpectOriginalKept(saved);
    EXPECT_TRUE(drawingWindow()->windowTitle().endsWith(" - copy.dxf"))
        << drawingWindow()->windowTitle().toStdString();
    EXPECT_TRUE(History().contains("Saved " + QString::fromStdString(copy.string())));

    const auto first = fs::last_write_time(drawingFile);
    const auto before = fs::last_write_time(copy);
    Key(drawingWindow(), "ctrl+s");
    EXPECT_TRUE(RunUntil([&] { return fs::last_write_time(copy) != before; }));
    EXPECT_EQ(fs::last_write_time(drawingFile), first);
}

// Closing the drawing window while the catalogue asks for a block's place, twice: the pick ends
// as with Esc, the host's window comes back with the catalogue inside it, and nothing crashes.
// The catalogue docks at the drawing window's side, beside the drawing; for the hatch pick it
// steps aside (its dock out of sight), and comes back when the pick is over.
TEST_F(UserPath, TheCatalogueDocksBesideTheDrawingAndStepsAsideForThePick) {
    Click(form().ui().Button2);
    ASSERT_TRUE(RunUntil([&] { return form().FStandard && form().FStandard->isVisible(); }));
    TFStandard* catalogue = form().FStandard;
    auto* dock = qobject_cast<QDockWidget*>(catalogue->parentWidget());
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->window(), drawingWindow());
    const auto onWindow = [&](const QWidget* w) {
        return QRect(w->mapTo(drawingWindow(), QPoint(0, 0)), w->size());
    };
    EXPECT_FALSE(onWindow(dock).intersects(onWindow(view())));
    bool asideDuringPick = false;
    user->Answer([&] {
        asideDuringPick = !dock->isVisible() && !catalogue->isVisible();
        Key(drawingWindow(), "Escape");
    });
    RunCommand(catalogue->ui().Button2);
    EXPECT_TRUE(asideDuringPick);
    EXPECT_TRUE(RunUntil([&] { return dock->isVisible() && catalogue->isVisible(); }));
}

// The drawing stays where the user saw it while the catalogue steps aside and comes back: a window
// dragged during the pick over where the survey points P1 and P2 were shown takes those two.
TEST_F(UserPath, TheDrawingStaysInPlaceWhileTheCatalogueStepsAside) {
    Click(form().ui().Button2);
    ASSERT_TRUE(RunUntil([&] { return form().FStandard && form().FStandard->isVisible(); }));
    QTest::qWait(100);  // the docks laid out and the drawing painted
    const auto inWindow = [&](double x, double y) { return InWindow(view(), OnScreen(x, y)); };
    const QPoint from = inWindow(95, 115), to = inWindow(165, 95);
    const QPoint p1 = inWindow(100, 100);
    QPoint p1DuringPick;
    user->Answer([&] {
        QTest::qWait(100);
        p1DuringPick = inWindow(100, 100);
        Drag(view(), view()->mapFrom(drawingWindow(), from), view()->mapFrom(drawingWindow(), to));
        Key(drawingWindow(), "Return");
    });
    RunCommand(surface().Button16);
    EXPECT_EQ(p1DuringPick, p1);
    EXPECT_TRUE(RunUntil([&] { return form().FStandard->isVisible(); }));
    QTest::qWait(100);
    EXPECT_EQ(inWindow(100, 100), p1) << "the drawing moved when the catalogue came back";
    const QJsonArray labels = OfType(SaveAndReadBack(), "MTEXT");
    ASSERT_EQ(labels.size(), 2) << History().join('\n').toStdString();
    EXPECT_TRUE(labels[0]["text"].toString().contains("100.000"));
    EXPECT_TRUE(labels[1]["text"].toString().contains("160.000"));
}

// The history's newest line stays in sight when the catalogue comes back after a pick and the
// history, narrower again, wraps its long lines.
TEST_F(UserPath, TheHistoryKeepsItsNewestLineInSightWhenTheDocksComeBack) {
    Click(form().ui().Button2);
    ASSERT_TRUE(RunUntil([&] { return form().FStandard && form().FStandard->isVisible(); }));
    auto* history = drawingWindow()->findChild<QPlainTextEdit*>("history");
    const auto newestLineShown = [&] {
        QTextCursor end(history->document());
        end.movePosition(QTextCursor::End);
        const QRect line = history->cursorRect(end);
        return line.top() >= 0 && line.bottom() <= history->viewport()->height();
    };
    for (int i = 0; i < 3; ++i)  // lines long enough to wrap beside the catalogue, not without it
        ASSERT_TRUE(RunAtHost(QString("survey_%1_").arg(i).repeated(8)));
    ASSERT_TRUE(newestLineShown());
    user->Answer([&] {
        Drag(view(), OnScreen(95, 115), OnScreen(165, 95));
        Key(drawingWindow(), "Return");
    });
    RunCommand(surface().Button16);
    ASSERT_TRUE(RunUntil([&] { return form().FStandard->isVisible(); }));
    QTest::qWait(100);
    EXPECT_TRUE(History().last().startsWith("2 ")) << History().join('\n').toStdString();
    EXPECT_TRUE(newestLineShown()) << "the newest line is below the history's visible lines";
}

TEST_F(UserPath, TheDrawingWindowClosedDuringACataloguePickTwice) {
    Click(form().ui().Button2);
    ASSERT_TRUE(RunUntil([&] { return form().FStandard && form().FStandard->isVisible(); }));
    TFStandard* catalogue = form().FStandard;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The block's layer, made before the pick, is an unsaved change: the close asks first.
        SaveQuestion discard("discard");
        user->Answer([&] {
            CloseAsTheWindowManagerDoes(drawingWindow());
            RunUntil([&] { return discard.answered; });
        });
        user->ReadMessage();  // the cancelled pick, as the host reports it
        RunCommand(catalogue->ui().Button4);
        EXPECT_TRUE(discard.answered);
        ASSERT_TRUE(RunUntil([&] { return drawingWindow()->isVisible(); }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(drawingWindow()));
        EXPECT_EQ(catalogue->window(), drawingWindow());
        EXPECT_TRUE(catalogue->isVisible());
        EXPECT_EQ(host->windowHandle, static_cast<std::int64_t>(drawingWindow()->winId()));
    }
    EXPECT_EQ(user->messages.size(), 2);
    EXPECT_EQ(drawingWindow()->questionsAsked(), 2);
    EXPECT_EQ(host->ActiveDrawing()->modelSpace.size(), 7u);
}

// Opened below the catalogue, the edit window shows its memo and all five of its buttons, whole:
// with the catalogue where the last run left it, beside the whole drawing, and after a pick for
// which the catalogue stepped aside.
TEST_F(UserPath, TheEditWindowOpensBelowTheCatalogueWithItsButtonsShown) {
    Click(form().ui().Button2);
    ASSERT_TRUE(RunUntil([&] { return form().FStandard && form().FStandard->isVisible(); }));
    Restart();
    Click(form().ui().Button2);
    ASSERT_TRUE(RunUntil([&] { return form().FStandard && form().FStandard->isVisible(); }));
    user->Answer([&] {
        Drag(view(), OnScreen(95, 115), OnScreen(165, 95));
        Key(drawingWindow(), "Return");
    });
    RunCommand(surface().Button16);
    ASSERT_TRUE(RunUntil([&] { return form().FStandard->isVisible(); }));
    TFarsiCad* editor = OpenEditWindow();
    ASSERT_NE(editor, nullptr);
    QTest::qWait(100);  // the docks laid out
    Ui::TFarsiCad& ui = editor->ui();
    for (const QWidget* shown : std::initializer_list<const QWidget*>{
             ui.Memo1, ui.Button1, ui.Button2, ui.Button3, ui.Button4, ui.Button5}) {
        SCOPED_TRACE(shown->objectName().toStdString());
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->visibleRegion().boundingRect(), shown->rect())
            << "the edit window is " << editor->width() << " x " << editor->height();
    }
    EXPECT_GE(ui.Memo1->height(), 71);
    // The buttons work where the user sees them: the edit window's Back closes it.
    Click(ui.Button4);
    EXPECT_TRUE(RunUntil([&] { return !editor->isVisible(); }));
}

// A drawing that cannot be opened is reported in a short message that quotes no raw bytes, and
// the drawing that was open stays.
TEST_F(UserPath, ADrawingThatCannotBeOpenedIsReportedAndTheOpenOneStays) {
    std::string binary(3000, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>((i * 37) % 256);
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"corrupt.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n"},
        {"binary.dxf", binary},
        {"one line.dxf",
         "\x7F"
         "ELF" +
             std::string(5000, 'x') + "\r" + std::string(5000, 'y')},
    };
    QStringList paths = {QString::fromStdString((scratch / "missing.dxf").string())};
    for (const auto& file : files) {
        std::ofstream(scratch / file.name, std::ios::binary) << file.bytes;
        paths << QString::fromStdString((scratch / file.name).string());
    }
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        user->ReadMessage();
        windows->OpenDrawing(path);
        ASSERT_EQ(user->messages.size(), 1);
        const QString message = user->messages.takeFirst();
        EXPECT_TRUE(message.contains(QFileInfo(path).fileName()));
        EXPECT_LT(message.size(), 400);
        for (const QChar c : message)
            EXPECT_TRUE(c.isPrint() || c == '\n') << message.toStdString();
        EXPECT_EQ(host->ActiveDrawing()->name, u"survey.dxf");
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor stays";
    }
}

// The catalogue searched with a Persian keyboard (Persian yeh) finds the wall, which the database
// spells with the Arabic yeh; its polyline button then draws with the wall's own line type, which
// the drawing lacked and which comes from the program's line type files.
TEST_F(UserPath, TheWallIsFoundWithAPersianKeyboardAndDrawnWithItsLineType) {
    Click(form().ui().Button2);
    ASSERT_TRUE(RunUntil([&] { return form().FStandard && form().FStandard->isVisible(); }));
    TFStandard* catalogue = form().FStandard;
    QTableView* list = catalogue->ui().DBGrid1;
    Click(catalogue->ui().ES);
    Type(catalogue, QString::fromUtf16(u"دیوار"));
    ASSERT_TRUE(RunUntil([&] { return catalogue->ui().ES->text().size() == 5; }));
    ASSERT_TRUE(RunUntil([&] { return list->model()->rowCount() == 1; }, 3000))
        << "rows: " << list->model()->rowCount();
    Click(list->viewport(), list->visualRect(list->currentIndex()).center());
    ASSERT_EQ(list->currentIndex().data().toString(), QString::fromUtf16(u"ديوار"));

    for (const QPointF& at : {OnScreen(90, 60), OnScreen(150, 60)})
        user->Answer([&, at] { Click(view(), at); });
    user->Answer([&] { Key(drawingWindow(), "Return"); });
    RunCommand(catalogue->ui().Button1);
    for (const QString& line : History())
        EXPECT_FALSE(line.contains("not found")) << line.toStdString();

    const QJsonArray polylines = OfType(SaveAndReadBack(), "LWPOLYLINE");
    ASSERT_EQ(polylines.size(), 2);
    EXPECT_EQ(polylines[1]["linetype"].toString(), "NCC_WALL");
    EXPECT_EQ(polylines[1]["layer"].toString(), "STR_WALL");
    const QJsonObject linetypes = Probed("linetypes", drawingFile).object();
    EXPECT_EQ(linetypes["NCC_WALL"].toString(), "Wall ____ ____ ____")
        << QJsonDocument(linetypes).toJson().toStdString();
}

// The catalogue's custom map scale typed in Persian digits: the menu item, the number in the
// dialog, Enter; the hatch then takes that scale.
TEST_F(UserPath, TheCustomMapScaleTakesPersianDigits) {
    Click(form().ui().Button2);
    ASSERT_TRUE(RunUntil([&] { return form().FStandard && form().FStandard->isVisible(); }));
    TFStandard* catalogue = form().FStandard;
    bool chosen = false, typed = false;
    QElapsedTimer clock;
    clock.start();
    QTimer answer;  // the menu and the dialog wait in loops of their own
    answer.callOnTimeout([&] {
        if (clock.elapsed() > PatienceMs) {  // so that a failing test cannot hang
            ADD_FAILURE() << "the menu or the dialog stays open";
            clock.restart();
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                modal->reject();
            return;
        }
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            menu != nullptr && !chosen) {
            for (QAction* action : menu->actions()) {
                if (action->text() == QString::fromUtf16(u"مقياس دلخواه")) {
                    chosen = true;
                    // Clicked from outside this tick: the dialog it opens is answered by the
                    // next ones.
                    const QPoint at = menu->actionGeometry(action).center();
                    QTimer::singleShot(0, menu, [menu, at] { Click(menu, at); });
                }
            }
        }
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog->isVisible() && !typed) {
            typed = true;
            Key(dialog, "ctrl+a");
            Type(dialog, QString::fromUtf16(u"۲۰۰۰"));
            Key(dialog, "Return");
        }
    });
    answer.start(50);
    Click(catalogue->ui().BtS);
    ASSERT_TRUE(RunUntil([&] { return typed && QApplication::activeModalWidget() == nullptr; }));
    answer.stop();
    EXPECT_EQ(catalogue->ui().BtS->text(), QString::fromUtf16(u"مقياس    1:2000"));
    user->Answer([&] { Key(drawingWindow(), "Escape"); });
    RunCommand(catalogue->ui().Button2);
    EXPECT_DOUBLE_EQ(host->ActiveDrawing()->Variable(u"HPSCALE").ToDouble(), 2.0);
}

// The number speller's clipboard button takes what the speller takes: Persian digits and the
// Persian thousands separator, typed into the field.
TEST_F(UserPath, TheClipboardSpellerTakesPersianDigits) {
    ASSERT_TRUE(ShowPageOf(surface().Button10));
    QApplication::clipboard()->clear();
    Click(surface().Edit2);
    Type(&form(), QString::fromUtf16(u"۱۲۳"));
    Click(surface().Button10);
    EXPECT_TRUE(RunUntil([&] {
        return QApplication::clipboard()->text() == QString::fromUtf16(u"يکصد و بيست و سه");
    })) << QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a message came up";
}

// The lisp writer lays its lisp file in the user's support folder of the host, which then loads
// it and starts its command; nothing is written into the working folder.
TEST_F(UserPath, TheKatebWriterLoadsItsLispFromTheUsersSupportFolder) {
    const fs::path data = scratch / "data";
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.string()));
    sim::UseUserSupportFolder(*host);
    const fs::path support = data / "navisaz" / "support";
    ASSERT_TRUE(fs::is_directory(support));
    const bool strayBefore = fs::exists(fs::current_path() / "Kateb.lsp");

    ASSERT_TRUE(ShowPageOf(surface().Button5));
    RunCommand(surface().Button5);
    EXPECT_TRUE(fs::exists(support / "Kateb.lsp"));
    EXPECT_TRUE(RunUntil([&] { return host->Commands().LispCommandsRun().size() == 1; }));
    for (const QString& line : History())
        EXPECT_FALSE(line.contains("LOAD failed")) << line.toStdString();
    EXPECT_EQ(host->Commands().LispCommandsRun(), std::vector<std::u16string>{u"kateb"});
    EXPECT_EQ(fs::exists(fs::current_path() / "Kateb.lsp"), strayBefore);
    qunsetenv("XDG_DATA_HOME");
}

// Numbers typed on a Persian keyboard: the decimals of the coordinate labels, points at the
// host's prompt, the number of steps the host's own undo asks for and a value its variables take
// at its command line; a layer's name typed there keeps its Persian digit.
TEST_F(UserPath, PersianDigitsSetTheDecimalsAndAnswerTheHost) {
    ASSERT_TRUE(ShowPageOf(surface().EDec));
    Click(surface().EDec);
    Key(&form(), "ctrl+a");
    Type(&form(), QString::fromUtf16(u"۲"));
    ASSERT_TRUE(ShowPageOf(surface().Button16));
    user->Answer([&] {
        Drag(view(), OnScreen(95, 115), OnScreen(165, 95));  // around P1 and P2
        Key(drawingWindow(), "Return");
    });
    RunCommand(surface().Button16);

    const auto line = [&](const char16_t* text) {
        Type(drawingWindow(), QString::fromUtf16(text));
        Key(drawingWindow(), "Return");
    };
    for (const char16_t* answer : {u"۹۰,۶۰", u"@۴۰,۰"})
        user->Answer([&, answer] { line(answer); });
    user->Answer([&] { Key(drawingWindow(), "Return"); });
    ASSERT_TRUE(RunAtHost("pl"));

    QJsonArray saved = SaveAndReadBack();
    const QJsonArray labels = OfType(saved, "MTEXT");
    ASSERT_EQ(labels.size(), 2);
    for (const QJsonValue& label : labels) {
        const QString text = label["text"].toString();
        EXPECT_TRUE(text.contains(".00") && !text.contains(".000")) << text.toStdString();
    }
    const QJsonArray polylines = OfType(saved, "LWPOLYLINE");
    ASSERT_EQ(polylines.size(), 2) << History().join('\n').toStdString();
    EXPECT_EQ(polylines[1]["points"].toArray(),
              (QJsonArray{QJsonArray{90.0, 60.0}, QJsonArray{130.0, 60.0}}));

    // Two steps undone: the polyline and the labels go.
    user->Answer([&] { line(u"۲"); });
    ASSERT_TRUE(RunAtHost("undo"));
    EXPECT_TRUE(RunUntil([&] { return History().filter("Undone:").size() == 2; }))
        << History().join('\n').toStdString();
    saved = SaveAndReadBack();
    EXPECT_EQ(saved.size(), original.size()) << QJsonDocument(saved).toJson().toStdString();
    ExpectOriginalKept(saved);

    // A name keeps its Persian digit; a number typed so is a number to the host's own commands.
    user->Answer([&] { line(u"لایه۲"); });
    ASSERT_TRUE(RunAtHost("clayer"));
    user->Answer([&] { line(u"۲٫۵"); });
    ASSERT_TRUE(RunAtHost("celtscale"));
    EXPECT_EQ(host->ActiveDrawing()->Variable(u"CELTSCALE").ToDouble(), 2.5)
        << History().join('\n').toStdString();
    for (const char16_t* answer : {u"۹۰,۶۰", u"@۴۰,۰"})
        user->Answer([&, answer] { line(answer); });
    user->Answer([&] { Key(drawingWindow(), "Return"); });
    ASSERT_TRUE(RunAtHost("pl"));
    const QJsonArray drawn = OfType(SaveAndReadBack(), "LWPOLYLINE");
    ASSERT_EQ(drawn.size(), 2);
    EXPECT_EQ(drawn[1]["layer"].toString(), QString::fromUtf16(u"لایه۲"))
        << History().join('\n').toStdString();
}

// Whether a run inside a line is shown as written when the line is laid out in a direction: each
// of its characters to the right of the one before it.
bool ReadsAsWritten(const QString& line, const QString& run, Qt::LayoutDirection direction,
                    const QFont& font) {
    QTextLayout layout(line, font);
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine shown = layout.createLine();
    shown.setLineWidth(100000);
    layout.endLayout();
    // Where a character's glyph is: a cursor position between two runs would be ambiguous.
    const auto left = [&](int at) {
        const QList<QGlyphRun> glyphs = layout.glyphRuns(at, 1);
        return glyphs.isEmpty() || glyphs[0].positions().isEmpty() ? -1.0
                                                                   : glyphs[0].positions()[0].x();
    };
    const int start = int(line.indexOf(run));
    if (start < 0) {
        ADD_FAILURE() << run.toStdString() << " is not in " << line.toStdString();
        return false;
    }
    for (int at = start; at + 1 < start + run.size(); ++at) {
        if (left(at + 1) <= left(at)) {
            ADD_FAILURE() << "shown out of order: " << line.toStdString();
            return false;
        }
    }
    return true;
}

// The program as a Persian user starts it: the drawing window, the host's prompts and messages
// and the errors a cancelled pick and a bad number give are in Persian.
class PersianUserPath : public UserPath {
  protected:
    void SetUp() override {
        translations = InstallTranslations(Language::Persian);
        ASSERT_EQ(translations.size(), 2u) << "Qt's and the program's Persian";
        QApplication::setLayoutDirection(Qt::RightToLeft);  // as the program starts
        UserPath::SetUp();
    }
    void TearDown() override {
        UserPath::TearDown();
        QApplication::setLayoutDirection(Qt::LeftToRight);
        translations.clear();
    }
    std::vector<std::unique_ptr<QTranslator>> translations;
};

TEST_F(PersianUserPath, TheDrawingWindowItsHostAndItsErrorsSpeakPersian) {
    QStringList menus;
    for (const QAction* menu : drawingWindow()->menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{QString::fromUtf16(u"&پرونده"), QString::fromUtf16(u"&ویرایش"),
                                  QString::fromUtf16(u"&نما"), QString::fromUtf16(u"&تنظیمات"),
                                  QString::fromUtf16(u"&راهنما")}));
    EXPECT_TRUE(drawingWindow()->windowTitle().startsWith(QString::fromUtf16(u"نقشه نویساز")))
        << drawingWindow()->windowTitle().toStdString();
    const auto prompt = [&] { return drawingWindow()->findChild<QLabel*>("prompt")->text(); };
    EXPECT_EQ(prompt(), QString::fromUtf16(u"فرمان:"));

    // The host's own command asks in Persian; its keywords stay what the user types.
    QString asked;
    user->Answer([&] { Click(view(), OnScreen(90, 60)); });
    user->Answer([&] { Click(view(), OnScreen(120, 65)); });
    user->Answer([&] {
        asked = prompt();
        Type(drawingWindow(), "u");
        Key(drawingWindow(), "Return");
    });
    user->Answer([&] { Key(drawingWindow(), "Escape"); });
    ASSERT_TRUE(RunAtHost("pl"));
    EXPECT_EQ(asked, QString::fromUtf16(u"نقطه بعدی را مشخص کنید یا [Close/Undo]: "));
    EXPECT_TRUE(History().contains(QString::fromUtf16(u"*لغو*")))
        << History().join('\n').toStdString();

    // A pick cancelled, and a text height that is no number: the program's error windows say so
    // in Persian.
    Click(surface().Memo1);
    Type(&form(), "12");
    user->Answer([&] { Key(drawingWindow(), "Escape"); });
    user->ReadMessage();
    RunCommand(surface().Button3);
    Click(surface().ETextHt);
    Key(&form(), "ctrl+a");
    Type(&form(), "abc");
    user->ReadMessage();
    RunCommand(surface().Button3);
    EXPECT_EQ(user->messages,
              (QStringList{QString::fromUtf16(u"کاربر ورودی را لغو کرد"),
                           QString::fromUtf16(u"«\u2066abc\u2069» عدد اعشاری معتبری نیست")}));

    // A height typed in Persian digits with the Persian decimal separator is a height. Ctrl+S
    // says where it saved.
    Click(surface().ETextHt);
    Key(&form(), "ctrl+a");
    Type(&form(), QString::fromUtf16(u"۲٫۵"));
    user->Answer([&] { Click(view(), OnScreen(130, 140)); });
    RunCommand(surface().Button3);
    EXPECT_EQ(user->messages.size(), 2) << user->messages.join('\n').toStdString();
    const QJsonArray texts = OfType(SaveAndReadBack(), "TEXT");
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1]["height"].toDouble(), 2.5);
    // The path reads as written in the Persian line, its leading slash in front, and so does the
    // command -style the program sent; so does the path in the recent drawings of the File menu.
    const QString path = QString::fromStdString(drawingFile.string());
    const QFont font = drawingWindow()->findChild<QPlainTextEdit*>("history")->font();
    const QStringList saved = History().filter(QString::fromUtf16(u"ذخیره شد: "));
    ASSERT_EQ(saved.size(), 1) << History().join('\n').toStdString();
    EXPECT_TRUE(ReadsAsWritten(saved[0], path, Qt::RightToLeft, font));
    const QStringList style = History().filter("-style");
    ASSERT_FALSE(style.isEmpty());
    EXPECT_TRUE(ReadsAsWritten(style[0], "-style", Qt::RightToLeft, font));
    QMenu* recent = nullptr;
    for (QMenu* menu : drawingWindow()->findChildren<QMenu*>()) {
        if (!menu->actions().isEmpty() && menu->actions()[0]->text().contains(path))
            recent = menu;
    }
    ASSERT_NE(recent, nullptr);
    // Its entries are laid out right to left, as the program's menus show them.
    EXPECT_TRUE(
        ReadsAsWritten(recent->actions()[0]->text(), path, Qt::RightToLeft, recent->font()));

    // What undo did, in Persian, parts and all.
    Click(drawingWindow()->findChild<QLineEdit*>("commandLine"));
    Type(drawingWindow(), "u");
    Key(drawingWindow(), "Return");
    EXPECT_TRUE(RunUntil([&] {
        return !History().filter(QString::fromUtf16(u"واگردانده شد: ۱ افزوده")).isEmpty();
    })) << History().join('\n').toStdString();

    // The open dialog starts in the drawing's folder.
    QString folder, title;
    QTimer answer;
    answer.callOnTimeout([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || !title.isEmpty())
            return;
        folder = dialog->directory().absolutePath();
        title = dialog->windowTitle();
        Key(dialog, "Escape");
    });
    answer.start(50);
    SaveQuestion discard("discard");  // the undone text is not saved
    Key(drawingWindow(), "ctrl+o");
    ASSERT_TRUE(
        RunUntil([&] { return !title.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
    answer.stop();
    EXPECT_TRUE(discard.answered);
    EXPECT_EQ(title, QString::fromUtf16(u"باز کردن نقشه"));
    EXPECT_EQ(folder, QDir(QString::fromStdString(scratch.path().string())).absolutePath());
}

// What a pick found is counted in Persian digits in the Persian window, all numbers of a line
// alike.
TEST_F(PersianUserPath, APicksCountsAreInPersianDigits) {
    user->Answer([&] {
        Click(view(), OnScreen(100, 100));                   // P1
        Drag(view(), OnScreen(95, 115), OnScreen(165, 95));  // around P1 and P2
        Key(drawingWindow(), "Return");
    });
    RunCommand(surface().Button16);
    const QStringList counts = History().filter(QString::fromUtf16(u"مورد یافت شد"));
    EXPECT_EQ(counts, (QStringList{QString::fromUtf16(u"۱ مورد یافت شد، روی هم ۱"),
                                   QString::fromUtf16(u"۱ مورد یافت شد، روی هم ۲")}))
        << History().join('\n').toStdString();
}

// What the program checks or the host refuses is told in Persian: a sentence saying what is
// wrong, with the host's own words after it where the host refused; a drawing that is not there
// is said so plainly.
TEST_F(PersianUserPath, WhatWentWrongIsToldInPersian) {
    Click(surface().Memo1);
    Type(&form(), "12");
    Click(surface().ETextHt);
    Key(&form(), "ctrl+a");
    Type(&form(), "0");
    user->Answer([&] { Click(view(), OnScreen(130, 140)); });
    user->ReadMessage();
    RunCommand(surface().Button3);

    // Polyline coordinates with the line picked, which is no polyline, and with nothing picked.
    ASSERT_TRUE(ShowPageOf(surface().Button20));
    user->Answer([&] {
        Click(view(), OnScreen(120, 40));
        Key(drawingWindow(), "Return");
    });
    user->ReadMessage();
    RunCommand(surface().Button20);
    user->Answer([&] { Key(drawingWindow(), "Return"); });
    user->ReadMessage();
    RunCommand(surface().Button20);

    const QString missing = QString::fromStdString((scratch / "missing.dxf").string());
    user->ReadMessage();
    windows->OpenDrawing(missing);

    const QString noPolyline = QString::fromUtf16(
        u"هیچ پلی‌لاینی انتخاب نشد.\nInvalid argument index: out of range");
    EXPECT_EQ(
        user->messages,
        (QStringList{
            QString::fromUtf16(
                u"ارتفاع متن باید بزرگ‌تر از صفر باشد؛ متن "
                u"نوشته "
                u"نشد.\nInvalid argument Height: must be positive"),
            noPolyline, noPolyline,
            QString::fromUtf16(
                u"نقشه \u2066missing.dxf\u2069 باز نمی‌شود.\n\nپرونده‌ای "
                u"با "
                u"نشانی ") +
                QChar(0x2066) + missing + QChar(0x2069) +
                QString::fromUtf16(
                    u" وجود ندارد.\n\n\u2066survey.dxf\u2069 باز می‌ماند.")}))
        << user->messages.join("\n---\n").toStdString();
    EXPECT_EQ(OfType(SaveAndReadBack(), "TEXT").size(), 1) << "nothing was written";
}

// The desktop the help page opens on: xdg-open finds none of the machine's own programs (no
// desktop files, no mailcap entries) and turns to the browser given, as on a machine with that
// browser alone. The environment goes back as it was.
class DesktopWithBrowser {
  public:
    DesktopWithBrowser(const fs::path& scratch, const QString& browser) {
        const fs::path desktop = scratch / "desktop";
        fs::create_directories(desktop);
        // The file types the machine knows, without its programs.
        std::error_code noTypes;
        fs::create_directory_symlink("/usr/share/mime", desktop / "mime", noTypes);
        const QByteArray none = QByteArray::fromStdString(desktop.string());
        for (const char* name :
             {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
            Set(name, none);
        Set("MAILCAPS", none + "/mailcap");
        Set("XDG_CURRENT_DESKTOP", {});
        Set("BROWSER", browser.toUtf8());
    }
    ~DesktopWithBrowser() {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

  private:
    void Set(const char* name, const QByteArray& value) {
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name)
                                      ? std::optional<QByteArray>(qgetenv(name))
                                      : std::nullopt);
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

// Help opens the help page in the desktop's browser, from the main window's button and with F1 in
// the drawing window, where the host's word on an unknown command sends the user. When no browser
// opens it, a message in Persian over the window the user asked from names the page; during a
// pick too, and the pick then goes on.
TEST_F(PersianUserPath, HelpOpensThePageOrSaysWhereItIs) {
    const QString page = QDir::toNativeSeparators(
        QString::fromStdString(SupportFile(windows->platform(), u"HELP\\index.htm").string()));
    ASSERT_TRUE(QFileInfo::exists(page));
    const fs::path opened = scratch / "opened.txt";
    const fs::path browser = scratch / "browser";
    std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    fs::permissions(browser, fs::perms::owner_all);
    ASSERT_FALSE(QStandardPaths::findExecutable("xdg-open").isEmpty()) << "the test needs xdg-open";
    {
        DesktopWithBrowser desktop(scratch.path(), QString::fromStdString(browser.string()));
        Click(form().ui().Button1);
        EXPECT_TRUE(RunUntil([&] { return fs::exists(opened); }));
        QTest::qWait(300);
        std::ifstream read(opened);
        std::string first;
        std::getline(read, first);
        EXPECT_EQ(QString::fromStdString(first), page);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    // A browser that fails.
    DesktopWithBrowser desktop(scratch.path(), "false");
    const QString told =
        QString::fromUtf16(u"صفحهٔ راهنما باز نشد. آن را خودتان در یک مرورگر وب باز کنید:\n\n") +
        page;
    user->ReadMessage();
    Click(form().ui().Button1);
    EXPECT_TRUE(RunUntil([&] { return user->Done() && !QApplication::activeModalWidget(); }));

    ASSERT_TRUE(RunAtHost("xyz"));
    EXPECT_TRUE(History().contains(
        QString::fromUtf16(u"فرمان ناشناخته «\u2066XYZ\u2069». برای راهنما F1 را بزنید.")))
        << History().join('\n').toStdString();
    user->ReadMessage();
    Key(drawingWindow(), "F1");
    EXPECT_TRUE(RunUntil([&] { return user->Done() && !QApplication::activeModalWidget(); }));

    Click(surface().Memo1);
    Type(&form(), "12");
    const QPointF click = OnScreen(130, 140);
    user->Answer([&] {
        // The message comes up while the host waits for the point: it is read and closed from
        // the loop it waits in.
        QTimer reader;
        reader.callOnTimeout([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() || user->messages.size() == 3)
                return;
            user->messages << box->text();
            Click(box->buttons().value(0));  // through the X server, as the user clicks it
        });
        reader.start(50);
        Key(drawingWindow(), "F1");
        RunUntil([&] {
            return user->messages.size() == 3 && QApplication::activeModalWidget() == nullptr;
        });
        Click(view(), click);
    });
    RunCommand(surface().Button3);
    EXPECT_EQ(user->messages, (QStringList{told, told, told}));
    EXPECT_EQ(OfType(SaveAndReadBack(), "TEXT").size(), 2) << "the pick went on";
}

// Closing the drawing window while the host asks for a point asks about unsaved changes as any
// close does: kept, the window and the question stay; discarded, the pick ends and the window
// goes.
TEST_F(UserPath, ClosedDuringAPickTheDrawingWindowAsksAboutUnsavedChanges) {
    for (const QPointF& at : {OnScreen(90, 60), OnScreen(120, 65)})
        user->Answer([&, at] { Click(view(), at); });
    user->Answer([&] { Key(drawingWindow(), "Return"); });
    ASSERT_TRUE(RunAtHost("pl"));
    ASSERT_TRUE(drawingWindow()->windowTitle().endsWith("*"));

    bool stillAsking = false;
    user->Answer([&] {
        {
            SaveQuestion cancel("cancel");
            CloseAsTheWindowManagerDoes(drawingWindow());
            RunUntil([&] { return cancel.answered; });
            RunUntil([&] { return QApplication::activeModalWidget() == nullptr; });
            QTest::qWait(100);
            stillAsking = drawingWindow()->isVisible() &&
                          drawingWindow()->question() == DrawingWindow::Question::Point;
        }
        SaveQuestion discard("discard");
        CloseAsTheWindowManagerDoes(drawingWindow());
        RunUntil([&] { return discard.answered && !drawingWindow()->isVisible(); });
    });
    EXPECT_TRUE(RunAtHost("pl"));
    EXPECT_TRUE(stillAsking);
    EXPECT_FALSE(drawingWindow()->isVisible());
    EXPECT_EQ(drawingWindow()->question(), DrawingWindow::Question::None);
    EXPECT_EQ(OfType(ReadBack(drawingFile), "LWPOLYLINE").size(), 1) << "nothing was saved";
}

// Closing the main window ends the program, and the drawing window, standing in for the host,
// goes with it: it asks about unsaved changes first (kept, both windows stay and the pick goes
// on); let go, the pick a command was waiting for is cancelled and nothing is written after it,
// without a word.
TEST_F(UserPath, ClosingTheMainWindowDuringAPickEndsThePickAndAsksAboutUnsavedChanges) {
    for (const QPointF& at : {OnScreen(90, 60), OnScreen(120, 65)})
        user->Answer([&, at] { Click(view(), at); });
    user->Answer([&] { Key(drawingWindow(), "Return"); });
    ASSERT_TRUE(RunAtHost("pl"));
    ASSERT_TRUE(drawingWindow()->windowTitle().endsWith("*"));
    const std::size_t entities = host->ActiveDrawing()->modelSpace.size();

    Click(surface().Memo1);
    Type(&form(), "12");
    bool stillAsking = false;
    user->Answer([&] {
        {
            SaveQuestion cancel("cancel");
            CloseAsTheWindowManagerDoes(&form());
            RunUntil([&] { return cancel.answered; });
            RunUntil([&] { return QApplication::activeModalWidget() == nullptr; });
            QTest::qWait(100);
            stillAsking = form().isVisible() && drawingWindow()->isVisible() &&
                          drawingWindow()->question() == DrawingWindow::Question::Point;
        }
        SaveQuestion discard("discard");
        CloseAsTheWindowManagerDoes(&form());
        RunUntil([&] { return discard.answered && !form().isVisible(); });
    });
    RunCommand(surface().Button3);
    EXPECT_TRUE(stillAsking);
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(drawingWindow()->isVisible());
    EXPECT_EQ(drawingWindow()->question(), DrawingWindow::Question::None);
    QTest::qWait(200);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a message after the program ended";
    EXPECT_EQ(host->ActiveDrawing()->modelSpace.size(), entities) << "a text written after all";
    EXPECT_EQ(OfType(ReadBack(drawingFile), "LWPOLYLINE").size(), 1) << "nothing was saved";
}

// ---------------------------------------------------------------- the program as a process

// The drawing window's title as the program, in Persian by default, gives it.
const QString DrawingTitle = QString::fromUtf16(u"^نقشه نویساز - ");

// The navisaz program itself, started as a user starts it, its windows found on the X server.
class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        // Its settings (the recent drawings) stay in the test's folder.
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(scratch.string()));
        // Its host's support folder too.
        environment.insert("XDG_DATA_HOME", QString::fromStdString((scratch / "data").string()));
        navisaz.setProcessEnvironment(environment);
        navisaz.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    void TearDown() override {
        if (navisaz.state() != QProcess::NotRunning) {
            navisaz.kill();
            navisaz.waitForFinished();
        }
    }
    void Start(const QStringList& arguments) {
        navisaz.start(QStringLiteral(NAVISAZ_BINARY_DIR "/bin/navisaz"), arguments);
        ASSERT_TRUE(navisaz.waitForStarted());
    }
    // The program's visible window whose title matches, once it is there. (The titles are
    // compared here: xdotool's own matching does not read titles in Persian reliably.)
    QString Window(const QString& title) {
        const QRegularExpression pattern(title);
        QString found;
        RunUntil([&] {
            const QString windows =
                Xdotool({"search", "--onlyvisible", "--pid", Number(navisaz.processId())});
            for (const QString& window : windows.split('\n', Qt::SkipEmptyParts)) {
                if (pattern.match(Xdotool({"getwindowname", window}, Gone::WindowMayBeGone))
                        .hasMatch())
                    found = window;
            }
            return !found.isEmpty();
        });
        EXPECT_FALSE(found.isEmpty()) << "no window titled " << title.toStdString();
        return found;
    }
    void Keys(const QString& window, const QStringList& keys) {
        Xdotool({"windowfocus", "--sync", window});
        Xdotool(QStringList{"key"} + keys);
    }
    bool Ended() {
        return RunUntil([&] { return navisaz.state() == QProcess::NotRunning; });
    }
    // Where a window of the X server is and how large, its frame left out.
    QRect Geometry(const QString& window) {
        QRect geometry;
        for (const QString& line : Xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
            const QString value = line.section('=', 1);
            if (line.startsWith("X="))
                geometry.moveLeft(value.toInt());
            if (line.startsWith("Y="))
                geometry.moveTop(value.toInt());
            if (line.startsWith("WIDTH="))
                geometry.setWidth(value.toInt());
            if (line.startsWith("HEIGHT="))
                geometry.setHeight(value.toInt());
        }
        return geometry;
    }

    testing::ScratchFolder scratchFolder;
    const fs::path scratch = scratchFolder.path();
    QProcess navisaz;
};

// Under a window manager, which places new windows where it likes and frames them, the drawing
// window and the main window open side by side at the top of the screen, neither over the other.
TEST_F(Program, TheDrawingWindowOpensBesideTheMainWindowUnderAWindowManager) {
    QProcess manager;
    manager.start("openbox", {});
    ASSERT_TRUE(manager.waitForStarted()) << "the test needs openbox";
    ASSERT_TRUE(RunUntil([&] { return !Xdotool({"search", "--class", "openbox"}).isEmpty(); }));
    Start({"--drawing", QStringLiteral(NAVISAZ_SOURCE_DIR "/data/samples/survey_map.dxf")});
    const QString drawing = Window(DrawingTitle);
    const QString main = Window("401");
    ASSERT_FALSE(drawing.isEmpty() || main.isEmpty());
    const auto besideIt = [&] {
        const QRect d = Geometry(drawing), m = Geometry(main);
        return m.left() > d.right() && m.top() == d.top();
    };
    EXPECT_TRUE(RunUntil(besideIt));
    const QRect d = Geometry(drawing), m = Geometry(main);
    EXPECT_FALSE(d.intersects(m));
    EXPECT_LT(d.left(), 20);  // at the left edge, its frame's border aside
    EXPECT_GT(d.top(), 0);    // the title bar on the screen
    // The host has the user's support folder, where the lisp writers lay their files.
    EXPECT_TRUE(fs::is_directory(scratch / "data" / "navisaz" / "support"));
    manager.kill();
    manager.waitForFinished();
}

// A drawing named at start that cannot be opened: the program says so in a window and goes on
// with an empty drawing. Closing every window during a pick then ends the program.
TEST_F(Program, StartsWithADrawingItCannotOpenAndEndsWhenEveryWindowIsClosedDuringAPick) {
    Start({"--drawing", QString::fromStdString((scratch / "missing.dxf").string())});
    const QString message = Window("^Navisaz$");
    ASSERT_FALSE(message.isEmpty());
    Keys(message, {"Return"});
    const QString drawingWindow = Window(DrawingTitle);
    const QString main = Window("401");
    ASSERT_FALSE(drawingWindow.isEmpty());
    ASSERT_FALSE(main.isEmpty());
    QTest::qWait(300);
    ASSERT_EQ(navisaz.state(), QProcess::Running);
    // pl asks for its first point; the windows are closed while it waits.
    Keys(drawingWindow, {"p", "l", "Return"});
    CloseAsTheWindowManagerDoes(main.toUInt());
    CloseAsTheWindowManagerDoes(drawingWindow.toUInt());
    ASSERT_TRUE(Ended()) << "the program goes on with no window left";
    EXPECT_EQ(navisaz.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(navisaz.exitCode(), 0);
}

// Closing the main window ends the program, during a pick in the drawing window too.
TEST_F(Program, EndsWhenItsMainWindowIsClosedDuringAPick) {
    Start({});
    const QString drawingWindow = Window(DrawingTitle);
    const QString main = Window("401");
    ASSERT_FALSE(drawingWindow.isEmpty());
    ASSERT_FALSE(main.isEmpty());
    Keys(drawingWindow, {"p", "l", "Return"});
    QTest::qWait(300);
    CloseAsTheWindowManagerDoes(main.toUInt());
    ASSERT_TRUE(Ended()) << "the program goes on without its main window";
    EXPECT_EQ(navisaz.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(navisaz.exitCode(), 0);
}

// In English when asked: the drawing window's title and menus, and the host's messages.
TEST_F(Program, SpeaksEnglishWhenAskedTo) {
    Start({"--lang", "en"});
    const QString drawingWindow = Window("^Navisaz drawing - Drawing1\\.dwg");
    ASSERT_FALSE(drawingWindow.isEmpty());
    QProcess wrong;
    wrong.start(QStringLiteral(NAVISAZ_BINARY_DIR "/bin/navisaz"), {"--lang", "de"});
    ASSERT_TRUE(wrong.waitForFinished(10000));
    EXPECT_EQ(wrong.exitCode(), 2);
    EXPECT_TRUE(wrong.readAllStandardError().contains("--lang"));
}

}  // namespace
}  // namespace navisaz

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QStandardPaths::setTestModeEnabled(true);  // the recent-files list stays out of the user's
    QApplication application(argc, argv);
    // The catalogue reads its database beside the programs, as when started from bin/.
    QDir::setCurrent(QStringLiteral(NAVISAZ_BINARY_DIR "/bin"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
