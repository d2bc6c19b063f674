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
inline QString ShownText(const char* text) {
    return ShownText(QString::fromUtf8(text));
}

}  // namespace navisaz
