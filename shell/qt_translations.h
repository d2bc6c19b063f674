#pragma once

// Qt's own Persian translations (Debian's qt6-translations-l10n): the buttons and texts of the
// standard dialogs (file dialogs, message boxes, OK and Cancel) in the program's language.

#include <QTranslator>
#include <memory>

namespace navisaz {

// Qt's Persian translation, loaded; nullptr (with a warning) where it is not installed.
std::unique_ptr<QTranslator> PersianQtTranslator();

}  // namespace navisaz
