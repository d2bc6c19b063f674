#include "shell/qt_translations.h"

#include <QLibraryInfo>
#include <QLocale>

namespace navisaz {

std::unique_ptr<QTranslator> PersianQtTranslator() {
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Persian, QLocale::Iran), "qtbase", "_", folder)) {
        qWarning("Navisaz: Qt's Persian translation is not in %s (Debian: qt6-translations-l10n)",
                 qPrintable(folder));
        return nullptr;
    }
    return translator;
}

}  // namespace navisaz
