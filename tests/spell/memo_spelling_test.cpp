// The memo's spell checking in a window (offscreen): underlines as the text changes, the context
// menu's suggestions and "add to dictionary", and a program without a dictionary.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <memory>

#include "commands/qt/memo_spelling.h"
#include "scratch_folder.h"
#include "spell/fixture_dictionary.h"
#include "spell/underlined_words.h"

namespace navisaz {
namespace {

namespace fs = std::filesystem;

using testing::Underlined;

class Spelling : public ::testing::Test {
  protected:
    void Open(std::vector<fs::path> folders) {
        memo = std::make_unique<QPlainTextEdit>();
        memo->resize(400, 200);
        memo->show();
        spelling = new MemoSpelling(memo.get(), personalFile, std::move(folders));
        ASSERT_TRUE(spelling->loaded() ||
                    QSignalSpy(spelling, &MemoSpelling::dictionaryLoaded).wait(20000));
    }
    void OpenWithFixture() {
        navisaz::testing::WriteFixtureDictionary(scratch.path() / "dict");
        Open({scratch.path() / "dict"});
    }
    // The menu a right click on the n-th character of the first line opens.
    std::unique_ptr<QMenu> MenuAt(int position) {
        QTextCursor cursor(memo->document());
        cursor.setPosition(position);
        return std::unique_ptr<QMenu>(spelling->ContextMenu(memo->cursorRect(cursor).center()));
    }
    static QStringList Captions(const QMenu& menu) {
        QStringList captions;
        for (const QAction* action : menu.actions())
            captions << action->text();
        return captions;
    }

    navisaz::testing::ScratchFolder scratch;
    QString personalFile = QString::fromStdString((scratch.path() / "personal.txt").string());
    std::unique_ptr<QPlainTextEdit> memo;
    MemoSpelling* spelling = nullptr;
};

// The first and fourth words use the Arabic kaf and yeh and are still accepted, and P12 is a Latin
// name, so only the two misspelt Persian words are underlined.
TEST_F(Spelling, MisspeltWordsAreUnderlinedAsTheTextChanges) {
    OpenWithFixture();
    memo->setPlainText(QString::fromUtf16(u"كتاب پرندح P12\nدنيا سلم"));
    EXPECT_EQ(Underlined(*memo),
              QStringList({QString::fromUtf16(u"پرندح"), QString::fromUtf16(u"سلم")}));
    QTextCursor end(memo->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString::fromUtf16(u"ا"));  // typed on: سلما
    // Selecting the last two characters of "سلما" and typing "ام" over them gives "سل" + "ام" =
    // "سلام", a dictionary word, so its underline must go while the other word keeps its
    // underline.
    end.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, 2);
    end.insertText(QString::fromUtf16(u"ام"));  // now سلام
    EXPECT_EQ(Underlined(*memo), QStringList({QString::fromUtf16(u"پرندح")}));
}

TEST_F(Spelling, ASuggestionReplacesTheWordUnderThePointer) {
    OpenWithFixture();
    memo->setPlainText(QString::fromUtf16(u"کتاب پرندح کتاب"));
    // In "کتاب پرندح کتاب" the first word takes positions 0 to 3 and the space 4, so position 7
    // falls inside the misspelt word.
    std::unique_ptr<QMenu> menu = MenuAt(7);
    const QStringList captions = Captions(*menu);
    ASSERT_EQ(captions.value(0), QString::fromUtf16(u"پرنده")) << captions.join('|').toStdString();
    menu->actions().value(0)->trigger();
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf16(u"کتاب پرنده کتاب"));
    EXPECT_TRUE(Underlined(*memo).isEmpty());
    // A single undo brings back the misspelt word, so the replacement counts as one edit of the
    // memo.
    memo->undo();
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf16(u"کتاب پرندح کتاب"));
    // A right click on a word spelt right has only the memo's own entries.
    EXPECT_EQ(Captions(*MenuAt(2)),
              Captions(*std::unique_ptr<QMenu>(memo->createStandardContextMenu())));
}

TEST_F(Spelling, AddedWordsAreNoLongerUnderlinedAndAreKept) {
    OpenWithFixture();
    // The same word twice, once with the Persian yeh and once with the Arabic one; adding the
    // first (position 3 lies inside it) clears both underlines, and the file keeps it as it was
    // typed.
    memo->setPlainText(QString::fromUtf16(u"نویساز نويساز"));
    EXPECT_EQ(Underlined(*memo).size(), 2);
    std::unique_ptr<QMenu> menu = MenuAt(3);
    QAction* add = menu->findChild<QAction*>("addToDictionary");
    ASSERT_NE(add, nullptr);
    add->trigger();
    menu.reset();  // a child of the memo
    EXPECT_TRUE(Underlined(*memo).isEmpty());
    QFile file(personalFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QString::fromUtf16(u"نویساز\n"));

    // The next window knows it from the list.
    Open({scratch.path() / "dict"});
    memo->setPlainText(QString::fromUtf16(u"نويساز"));
    EXPECT_TRUE(Underlined(*memo).isEmpty());
}

TEST_F(Spelling, WithoutADictionaryNothingIsUnderlinedAndNothingAsks) {
    // This folder is never created, so no dictionary can be found, yet Open still requires
    // loaded() or the dictionaryLoaded signal.
    Open({scratch.path() / "nowhere"});
    EXPECT_FALSE(spelling->checker()->HasDictionary());
    memo->setPlainText(QString::fromUtf16(u"پرندح"));
    EXPECT_TRUE(Underlined(*memo).isEmpty());
    // No modal dialog about the missing dictionary may be open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Captions(*MenuAt(2)),
              Captions(*std::unique_ptr<QMenu>(memo->createStandardContextMenu())));
}

}  // namespace
}  // namespace navisaz

int main(int argc, char** argv) {
    // Set before QApplication is built, so the windows open without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
