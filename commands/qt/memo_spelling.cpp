/*
 * Adds spell checking to a plain-text memo: misspelt words are underlined, and the memo's context
 * menu offers suggestions and the adding of a word to a personal word list. The Persian dictionary
 * is loaded in the background once per list of folders and shared by every memo. Each MemoSpelling
 * waits for it on its own thread, then hands over to the window's thread through a queued call to
 * TakeDictionary, which builds the checker and switches the highlighter on. Until then the memo
 * shows no underlines and its standard context menu.
 */
#include "commands/qt/memo_spelling.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <future>
#include <iostream>
#include <map>
#include <mutex>

namespace navisaz {

namespace {

// The dictionaries of Persian, by the names Debian's myspell-fa gives them.
const std::vector<std::string> PersianDictionaryNames = {"fa_IR", "fa"};

const char16_t* const AddToDictionaryCaption = u"افزودن به واژه‌نامه";
const char16_t* const NoSuggestionsCaption = u"پیشنهادی نیست";

// The Persian dictionary of the given folders, loaded once for every memo of the program (in the
// background: it takes about half a second) and then used from the window's thread only.
std::shared_future<std::shared_ptr<spell::Dictionary>> PersianDictionary(
    const std::vector<std::filesystem::path>& folders) {
    // The mutex guards the map only; the loading itself runs in the async task, on another thread.
    static std::mutex mutex;
    static std::map<std::vector<std::filesystem::path>,
                    std::shared_future<std::shared_ptr<spell::Dictionary>>>
        loads;
    const std::lock_guard lock(mutex);
    auto& load = loads[folders];
    // A later call for the same folder list gets the same shared future, finished or not, so each
    // list is loaded once.
    if (load.valid())
        return load;
    load = std::async(std::launch::async, [folders]() -> std::shared_ptr<spell::Dictionary> {
               const auto files = spell::FindDictionary(folders, PersianDictionaryNames);
               if (!files) {
                   std::cerr << "navisaz: no Persian dictionary (fa_IR, Debian's myspell-fa) "
                                "was found; spelling is not checked\n";
                   return nullptr;
               }
               try {
                   return spell::LoadHunspell(*files);
               } catch (const std::exception& error) {
                   std::cerr << "navisaz: spelling is not checked: " << error.what() << '\n';
                   return nullptr;
               }
           }).share();
    return load;
}

QString ToQt(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Underlines the misspelt words of each block of the memo as it changes.
class MisspeltHighlighter : public QSyntaxHighlighter {
  public:
    explicit MisspeltHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
        misspelt_.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        misspelt_.setUnderlineColor(Qt::red);
    }
    void Check(spell::SpellChecker* checker) {
        checker_ = checker;
        // Rehighlights every block, so text typed before the dictionary arrived is checked as
        // well.
        rehighlight();
    }

  protected:
    void highlightBlock(const QString& text) override {
        // Until a checker is given, blocks are left unformatted.
        if (checker_ == nullptr)
            return;
        for (const spell::WordSpan& word : checker_->Misspelt(text.toStdU16String()))
            setFormat(word.start, word.length, misspelt_);
    }

  private:
    spell::SpellChecker* checker_ = nullptr;
    QTextCharFormat misspelt_;
};

MemoSpelling::MemoSpelling(QPlainTextEdit* memo, QString personalFile,
                           std::vector<std::filesystem::path> dictionaryFolders)
    : QObject(memo),
      memo_(memo),
      personalFile_(std::move(personalFile)),
      highlighter_(new MisspeltHighlighter(memo->document())) {
    // Context menus are taken from the viewport, where the memo receives them.
    memo_->viewport()->installEventFilter(this);
    loader_ = std::thread([this, load = PersianDictionary(dictionaryFolders)] {
        // get() blocks the loader thread, not the window's, until the shared load is done.
        loadedDictionary_ = load.get();
        // Taken over in the window's thread; dropped unread if the memo is gone by then.
        QMetaObject::invokeMethod(this, &MemoSpelling::TakeDictionary, Qt::QueuedConnection);
    });
}

MemoSpelling::~MemoSpelling() {
    // Joins a loader that TakeDictionary has not joined, such as when the memo is destroyed before
    // the queued call runs; the join waits for the load to finish.
    if (loader_.joinable())
        loader_.join();
}

QString MemoSpelling::PersonalWordsFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath("personal_words.txt");
}

std::vector<std::filesystem::path> MemoSpelling::DictionaryFoldersOfTheSystem() {
    if (qEnvironmentVariableIsSet("DICPATH"))
        return spell::DictionaryFolders(qgetenv("DICPATH").constData());
    // The system's folders; one that is relative is in the program's folder (on Windows, where
    // the dictionary comes with the program).
    std::vector<std::filesystem::path> folders = spell::DictionaryFolders(nullptr);
    const std::filesystem::path programFolder(
        QCoreApplication::applicationDirPath().toStdU16String());
    for (std::filesystem::path& folder : folders) {
        if (folder.is_relative())
            folder = programFolder / folder;
    }
    return folders;
}

void MemoSpelling::TakeDictionary() {
    // Queuing this call is the loader's last step, so the join returns almost at once and leaves
    // nothing for the destructor to join.
    loader_.join();
    checker_ = std::make_unique<spell::SpellChecker>(
        loadedDictionary_, spell::PersonalWords(personalFile_.toStdU16String()));
    highlighter_->Check(checker_.get());
    emit dictionaryLoaded();
}

QMenu* MemoSpelling::ContextMenu(QPoint at) {
    QMenu* menu = memo_->createStandardContextMenu(at);
    // Entries are added only when a dictionary is loaded, the click is on a checkable word and
    // that word is unknown; otherwise the standard menu is shown as it is.
    if (!checker_ || !checker_->HasDictionary())
        return menu;
    const QTextCursor cursor = memo_->cursorForPosition(at);
    const QTextBlock block = cursor.block();
    const std::u16string line = block.text().toStdU16String();
    const std::vector<spell::WordSpan> words = spell::CheckableWords(line);
    const spell::WordSpan* word = spell::WordAt(words, cursor.positionInBlock());
    if (word == nullptr)
        return menu;
    const std::u16string_view typed = std::u16string_view(line).substr(word->start, word->length);
    if (checker_->Knows(typed))
        return menu;

    // New entries go before the first standard action; for an empty menu value(0) is null, and
    // insertAction then appends.
    QAction* before = menu->actions().value(0);
    // Positions in the whole document: a block starting at 40, with the word at 5 and of length 4,
    // gives 45 to 49, fixed now and used when an action is chosen.
    const int start = block.position() + word->start;
    const int end = start + word->length;
    const std::vector<std::u16string> suggestions = checker_->Suggestions(typed);
    for (const std::u16string& suggestion : suggestions) {
        auto* replace = new QAction(ToQt(suggestion), menu);
        connect(replace, &QAction::triggered, this, [this, start, end, text = ToQt(suggestion)] {
            QTextCursor edit(memo_->document());
            edit.setPosition(start);
            edit.setPosition(end, QTextCursor::KeepAnchor);
            edit.insertText(text);  // one step of the memo's undo
        });
        menu->insertAction(before, replace);
    }
    if (suggestions.empty()) {
        auto* none = new QAction(ToQt(NoSuggestionsCaption), menu);
        none->setEnabled(false);
        menu->insertAction(before, none);
    }
    auto* add = new QAction(ToQt(AddToDictionaryCaption), menu);
    add->setObjectName("addToDictionary");
    connect(add, &QAction::triggered, this, [this, word = ToQt(typed)] { AddToPersonal(word); });
    menu->insertAction(before, add);
    // The separator keeps the spelling entries apart from the standard ones.
    menu->insertSeparator(before);
    return menu;
}

void MemoSpelling::AddToPersonal(const QString& word) {
    std::string error;
    if (!checker_->AddToPersonal(word.toStdU16String(), error)) {
        QMessageBox::warning(memo_, "Navisaz",
                             QString::fromUtf16(u"واژه فقط تا پایان این اجرا نگه داشته "
                                                u"می‌شود: ") +
                                 QString::fromStdString(error));
    }
    // Rehighlights the whole memo so that every occurrence of the word is checked again.
    highlighter_->rehighlight();
}

bool MemoSpelling::eventFilter(QObject* watched, QEvent* event) {
    // Only the event's kind is asked first: while the memo is being destroyed its viewport still
    // sends events, and the memo can no longer be asked for it.
    if (event->type() == QEvent::ContextMenu && watched == memo_->viewport()) {
        const auto* request = static_cast<QContextMenuEvent*>(event);
        // The menu is owned here and deleted when exec returns, taking with it the actions
        // parented to it.
        std::unique_ptr<QMenu> menu(ContextMenu(request->pos()));
        menu->exec(request->globalPos());
        // Returning true keeps the memo from showing its own menu as well.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace navisaz
