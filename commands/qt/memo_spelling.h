#pragma once

// Spell checking in a memo: misspelt Persian words underlined as they are typed, and on right
// click the suggestions for the word under the pointer and "add to dictionary" above the memo's
// own menu entries. The dictionary loads in the background; without one nothing is underlined.

#include <QObject>
#include <QPoint>
#include <QString>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "spell/spell_checker.h"

class QMenu;
class QPlainTextEdit;

namespace navisaz {

class MisspeltHighlighter;

class MemoSpelling : public QObject {
    Q_OBJECT

  public:
    // The user's own words are kept in personalFile; the dictionary (fa_IR or fa) is looked for
    // in dictionaryFolders.
    MemoSpelling(QPlainTextEdit* memo, QString personalFile,
                 std::vector<std::filesystem::path> dictionaryFolders);
    ~MemoSpelling() override;

    // The user's list in the user's configuration folder.
    static QString PersonalWordsFile();
    // The folders of DICPATH when it is set, the system's dictionary folders otherwise.
    static std::vector<std::filesystem::path> DictionaryFoldersOfTheSystem();

    // Whether the dictionary has been looked for and loaded (or found missing).
    bool loaded() const { return checker_ != nullptr; }
    spell::SpellChecker* checker() const { return checker_.get(); }
    // The memo's context menu at a point of its viewport, spelling entries first. The caller
    // owns it.
    QMenu* ContextMenu(QPoint at);

  signals:
    void dictionaryLoaded();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void TakeDictionary();
    void AddToPersonal(const QString& word);

    QPlainTextEdit* memo_;
    QString personalFile_;
    MisspeltHighlighter* highlighter_;
    std::unique_ptr<spell::SpellChecker> checker_;
    std::shared_ptr<spell::Dictionary> loadedDictionary_;  // by the loader, until taken over
    std::thread loader_;
};

}  // namespace navisaz
