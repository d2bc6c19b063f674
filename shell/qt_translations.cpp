#include "shell/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>

#include "support/shown_texts.h"

namespace navisaz {

namespace {

constexpr const char* ShownContext = "ShownText";
// The program's own Persian, built into it.
constexpr const char* ProgramPersian = ":/translations/navisaz_fa.qm";

// The pattern of a text that carries names or numbers: its words literal, each %n any text.
QRegularExpression PatternOf(const QString& text) {
    static const QRegularExpression argument("%[1-9]");
    QString pattern = "^";
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = argument.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        pattern +=
            QRegularExpression::escape(text.mid(from, match.capturedStart() - from)) + "(.*)";
        from = match.capturedEnd();
    }
    pattern += QRegularExpression::escape(text.mid(from)) + "$";
    return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption);
}

struct Parameterised {
    QString source;
    QRegularExpression pattern;
};

const std::vector<Parameterised>& ParameterisedPatterns() {
    static const std::vector<Parameterised> patterns = [] {
        std::vector<Parameterised> all;
        for (const char* text : shown::ParameterisedTexts()) {
            const QString source = QString::fromUtf8(text);
            all.push_back({source, PatternOf(source)});
        }
        return all;
    }();
    return patterns;
}

QString Translated(const QString& text, int depth);

// What a text carries is a name, a number, or a list of texts of its own ("6 changed, 1 added").
QString TranslatedArgument(const QString& argument, int depth) {
    const QString separator = QString::fromStdU16String(shown::PartSeparator);
    QStringList parts = argument.split(separator);
    for (QString& part : parts)
        part = Translated(part, depth + 1);
    return parts.join(QCoreApplication::translate("ShownText", ", "));
}

QString Translated(const QString& text, int depth) {
    const QByteArray source = text.toUtf8();
    const QString whole = QCoreApplication::translate(ShownContext, source.constData());
    if (whole != text || depth > 2)
        return whole;
    for (const Parameterised& p : ParameterisedPatterns()) {
        const QRegularExpressionMatch match = p.pattern.match(text);
        if (!match.hasMatch())
            continue;
        QString translated =
            QCoreApplication::translate(ShownContext, p.source.toUtf8().constData());
        for (int i = match.lastCapturedIndex(); i >= 1; --i)
            translated.replace(QString("%%1").arg(i), TranslatedArgument(match.captured(i), depth));
        return translated;
    }
    return text;
}

}  // namespace

std::optional<Language> LanguageNamed(const QString& name) {
    if (name.compare("fa", Qt::CaseInsensitive) == 0)
        return Language::Persian;
    if (name.compare("en", Qt::CaseInsensitive) == 0)
        return Language::English;
    return std::nullopt;
}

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

std::vector<std::unique_ptr<QTranslator>> InstallTranslations(Language language) {
    std::vector<std::unique_ptr<QTranslator>> installed;
    if (language == Language::English)
        return installed;
    if (std::unique_ptr<QTranslator> qt = PersianQtTranslator())
        installed.push_back(std::move(qt));
    auto own = std::make_unique<QTranslator>();
    if (own->load(ProgramPersian))
        installed.push_back(std::move(own));
    else
        qWarning("Navisaz: the program's Persian translation %s is missing", ProgramPersian);
    for (const std::unique_ptr<QTranslator>& translator : installed)
        QCoreApplication::installTranslator(translator.get());
    return installed;
}

QString ShownText(const QString& text) {
    const QString whole = Translated(text, 0);
    if (whole != text || !text.contains('\n'))
        return whole;
    // A report of several lines (what failed, then the host's own message): each line is a text
    // of its own.
    QStringList lines = text.split('\n');
    for (QString& line : lines)
        line = Translated(line, 0);
    return lines.join('\n');
}

}  // namespace navisaz
