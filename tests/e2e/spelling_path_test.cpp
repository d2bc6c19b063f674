// Spell checking as the user meets it in the main window's memo: the program's windows on an X
// server (Xvfb, the xcb platform), Persian typed through the top-level window, the right click and
// the menu choice made through the X server with xdotool, Debian's Persian dictionary.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <functional>

#include "commands/qt/UFFarsi.h"
#include "commands/qt/memo_spelling.h"
#include "contract/running_hosts.h"
#include "scratch_folder.h"
#include "shell/program_windows.h"
#include "spell/underlined_words.h"
#include "ui_UFFarsi.h"

namespace navisaz {
namespace {

constexpr int PatienceMs = 20000;

bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > PatienceMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// One xdotool command, the program handling its events meanwhile.
void XServer(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.start("xdotool", arguments);
    if (!WaitFor([&] { return xdotool.state() == QProcess::NotRunning; }) ||
        xdotool.exitCode() != 0)
        ADD_FAILURE() << "xdotool " << arguments.join(' ').toStdString() << ": "
                      << xdotool.readAllStandardError().toStdString();
}

// A click of the given mouse button on a point of a widget, through the X server.
void ClickOn(const QWidget* widget, QPoint at, int button) {
    const QPoint inWindow = widget->mapTo(widget->window(), at);
    XServer({"mousemove", "--window", QString::number(widget->window()->winId()),
             QString::number(inWindow.x()), QString::number(inWindow.y()), "click",
             QString::number(button)});
}

using testing::Underlined;

class SpellingPath : public ::testing::Test {
  protected:
    void SetUp() override {
        host = std::make_shared<sim::SimApplication>();
        host->NewDrawing();
        hosts.Register(u"Autocad.Application.24", host);
        windows = std::make_unique<ProgramWindows>(host, hosts);
        windows->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&windows->form()));
        MemoSpelling* spelling = windows->form().FFarsi1()->spelling();
        ASSERT_TRUE(spelling->loaded() ||
                    QSignalSpy(spelling, &MemoSpelling::dictionaryLoaded).wait(PatienceMs));
        if (!spelling->checker()->HasDictionary())
            GTEST_SKIP() << "Debian's Persian dictionary (myspell-fa) is not installed";
        memo = windows->form().FFarsi1()->ui().Memo1;
    }

    // Typed as the X server's keys reach the program: key events of its top-level window (the
    // virtual X server's keyboard has no Persian letters).
    void Type(const QString& text) {
        ClickOn(memo->viewport(), memo->viewport()->rect().center(), 1);
        XServer({"windowfocus", "--sync", QString::number(windows->form().winId())});
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, windows->form().windowHandle(), Qt::Key_unknown,
                                QString(c), {});
    }

    // Right click on the word, then the menu entry with the given caption. The menu waits in a
    // loop of its own: the entry is clicked from a timer, as the user would while it is open.
    void ChooseFromTheMenuOf(const QString& word, const QString& caption) {
        QStringList captions;
        bool chosen = false;
        QTimer user;
        user.callOnTimeout([&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr || !menu->isVisible() || !captions.isEmpty())
                return;
            for (const QAction* action : menu->actions())
                captions << action->text();
            for (QAction* action : menu->actions()) {
                if (action->text() == caption) {
                    chosen = true;
                    QTest::qWait(100);  // mapped on the X server
                    ClickOn(menu, menu->actionGeometry(action).center(), 1);
                    return;
                }
            }
            menu->close();  // the entry is not there: the test fails below
        });
        user.start(50);
        QTextCursor cursor(memo->document());
        cursor.setPosition(memo->toPlainText().indexOf(word) + word.size() / 2);
        ClickOn(memo->viewport(), memo->cursorRect(cursor).center(), 3);
        EXPECT_TRUE(WaitFor([&] {
            return !captions.isEmpty() && QApplication::activePopupWidget() == nullptr;
        })) << "no menu opened, or it stayed open";
        user.stop();
        EXPECT_TRUE(chosen) << captions.join(" | ").toStdString();
    }

    std::shared_ptr<sim::SimApplication> host;
    RunningHosts hosts;
    std::unique_ptr<ProgramWindows> windows;
    QPlainTextEdit* memo = nullptr;
};

TEST_F(SpellingPath, AMisspeltWordIsUnderlinedAndASuggestionFromTheMenuReplacesIt) {
    Type(QString::fromUtf16(u"كتاب پرندح دنيا"));  // typed on an Arabic keyboard, one misspelt
    ASSERT_TRUE(WaitFor([&] { return memo->toPlainText().endsWith(QChar(0x627)); }));
    EXPECT_TRUE(WaitFor([&] {
        return Underlined(*memo) == QStringList{QString::fromUtf16(u"پرندح")};
    })) << Underlined(*memo).join(' ').toStdString();

    ChooseFromTheMenuOf(QString::fromUtf16(u"پرندح"), QString::fromUtf16(u"پرنده"));
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf16(u"كتاب پرنده دنيا"));
    EXPECT_TRUE(Underlined(*memo).isEmpty());
}

TEST_F(SpellingPath, AWordAddedToTheDictionaryIsNoLongerUnderlinedAndIsKept) {
    Type(QString::fromUtf16(u"نقشه نویسازی"));
    const QString word = QString::fromUtf16(u"نویسازی");
    ASSERT_TRUE(WaitFor([&] { return Underlined(*memo) == QStringList{word}; }))
        << Underlined(*memo).join(' ').toStdString();
    ChooseFromTheMenuOf(word, QString::fromUtf16(u"افزودن به واژه‌نامه"));
    EXPECT_TRUE(Underlined(*memo).isEmpty());
    QFile list(MemoSpelling::PersonalWordsFile());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << list.fileName().toStdString();
    EXPECT_EQ(QString::fromUtf8(list.readAll()), word + "\n");
}

// The program started without a dictionary: its windows come up with no message in the way, and
// standard error says in one line that spelling is not checked.
TEST(SpellingAtStart, WithoutADictionaryTheProgramStartsWithoutAMessage) {
    const navisaz::testing::ScratchFolder empty;
    QProcess navisaz;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DICPATH", QString::fromStdString(empty.path().string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(empty.path().string()));
    navisaz.setProcessEnvironment(environment);
    navisaz.start(QStringLiteral(NAVISAZ_BINARY_DIR "/bin/navisaz"), {});
    ASSERT_TRUE(navisaz.waitForStarted());
    // Its visible windows, by title, as the X server lists them.
    const auto titles = [&] {
        QProcess search;
        search.start("xdotool",
                     {"search", "--onlyvisible", "--pid", QString::number(navisaz.processId())});
        search.waitForFinished();
        QStringList found;
        for (const QByteArray& window : search.readAllStandardOutput().split('\n')) {
            if (window.isEmpty())
                continue;
            QProcess name;
            name.start("xdotool", {"getwindowname", QString::fromUtf8(window)});
            name.waitForFinished();
            found << QString::fromUtf8(name.readAllStandardOutput()).trimmed();
        }
        return found;
    };
    QByteArray errors;
    EXPECT_TRUE(WaitFor([&] {
        errors += navisaz.readAllStandardError();
        return titles().size() >= 2 && errors.contains("spelling is not checked");
    })) << titles().join(" | ").toStdString()
        << errors.toStdString();
    QTest::qWait(1000);  // the dictionary has been looked for
    for (const QString& title : titles())
        EXPECT_NE(title, "Navisaz") << "a message window is up";
    navisaz.kill();
    navisaz.waitForFinished();
}

}  // namespace
}  // namespace navisaz

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The user's list of words goes into this run's own configuration folder.
    const navisaz::testing::ScratchFolder config;
    qputenv("XDG_CONFIG_HOME", config.path().string().c_str());
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
