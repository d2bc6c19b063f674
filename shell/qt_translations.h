#pragma once

// The languages of the windows. The program's own texts are written in English where they are
// not the Persian texts the program has always shown; their Persian is in
// shell/translations/navisaz_fa.ts, built into the program (lrelease) as a resource, so that
// nothing is to install beside it. Qt's own Persian (Debian's qt6-translations-l10n) gives the
// buttons and texts of the standard dialogs.
//
// The lower layers (the substitute host, the reading of numbers) speak English, as the host
// does; the windows show their texts through ShownText.

#include <QString>
#include <QTranslator>
#include <memory>
#include <optional>
#include <vector>

namespace navisaz {

enum class Language { Persian, English };

// The language named on the command line ("fa", "en"); Persian unless English is asked for.
// nullopt for a name the program does not speak.
std::optional<Language> LanguageNamed(const QString& name);

// Qt's Persian translation, loaded; nullptr (with a warning) where it is not installed.
std::unique_ptr<QTranslator> PersianQtTranslator();

// Installs the translations of a language into the application; they stay installed while the
// returned translators live. English needs none.
std::vector<std::unique_ptr<QTranslator>> InstallTranslations(Language language);

// A text of the lower layers in the user's language: the text itself when it is known, or one
// that carries names or numbers (see support/shown_texts.h) with them put into its translation.
// A text the program does not know (a name, a Persian text of the program's own) is shown as it
// is; one of several lines that is not known as a whole, line by line.
QString ShownText(const QString& text);

// A text of the windows with its %1, %2, ... filled in. In a text that reads right to left, a name
// that does not (a path, a command, a Latin name) is set apart with directional isolates, so that
// it reads as written: its leading slash or dash stays in front of it.
QString Filled(const QString& text, const QStringList& arguments);

// A name shown on its own in a window that reads right to left (a menu's entry): set apart as in
// a right-to-left text.
QString ShownName(const QString& name);

// A number as the windows show it in the user's language: in Persian digits in the Persian
// windows, so that a message does not mix them with the digits of its own words.
QString ShownNumber(const QString& number);
inline QString ShownNumber(qint64 number) {
    return ShownNumber(QString::number(number));
}
inline QString ShownText(const char* text) {
    return ShownText(QString::fromUtf8(text));
}

}  // namespace navisaz
