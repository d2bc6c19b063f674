#include "shell/qt_translations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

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

bool IsRightToLeft(QChar c) {
    return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
}

bool HasRightToLeft(const QString& text) {
    return std::any_of(text.begin(), text.end(), IsRightToLeft);
}

// Digits and their separators read the same in either direction; anything else without a letter
// that reads right to left is set apart in a right-to-left text.
bool NeedsIsolating(const QString& name) {
    static const QString separators = QString::fromUtf16(u".,\u066B\u066C ");
    const bool plainNumber = std::all_of(
        name.begin(), name.end(), [](QChar c) { return c.isDigit() || separators.contains(c); });
    return !name.isEmpty() && !plainNumber && !HasRightToLeft(name);
}

QString Isolated(const QString& name) {
    return NeedsIsolating(name) ? QChar(0x2066) + name + QChar(0x2069) : name;
}

// The ten digits as the user's language writes them, 0 to 9.
constexpr const char* Digits = QT_TRANSLATE_NOOP("ShownText", "0123456789");

// A count the text carries ("200 changed"); a number quoted back as the user typed it stays so.
bool IsCount(const QString& text) {
    static const QRegularExpression count("^[0-9]+$");
    return count.match(text).hasMatch();
}

// What a text carries is a name, a number, or a list of texts of its own ("6 changed, 1 added").
QString TranslatedArgument(const QString& argument, int depth) {
    const QString separator = QString::fromStdU16String(shown::PartSeparator);
    QStringList parts = argument.split(separator);
    for (QString& part : parts)
        part = IsCount(part) ? ShownNumber(part) : Translated(part, depth + 1);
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
        QStringList arguments;
        for (int i = 1; i <= match.lastCapturedIndex(); ++i)
            arguments << TranslatedArgument(match.captured(i), depth);
        return Filled(QCoreApplication::translate(ShownContext, p.source.toUtf8().constData()),
                      arguments);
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

QString Filled(const QString& text, const QStringList& arguments) {
    // One pass over the text: what an argument brings is never read as a place of its own.
    static const QRegularExpression place("%([1-9])");
    const bool rightToLeft = HasRightToLeft(text);
    QString filled;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = place.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype index = match.captured(1).toInt() - 1;
        if (index >= arguments.size())
            continue;
        filled += text.mid(from, match.capturedStart() - from);
        filled += rightToLeft ? Isolated(arguments[index]) : arguments[index];
        from = match.capturedEnd();
    }
    return filled + text.mid(from);
}

QString ShownName(const QString& name) {
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? Isolated(name) : name;
}

QString ShownNumber(const QString& number) {
    const QString digits = QCoreApplication::translate(ShownContext, Digits);
    if (digits.size() != 10)
        return number;
    QString shown = number;
    for (QChar& c : shown) {
        if (c >= '0' && c <= '9')
            c = digits[c.unicode() - '0'];
    }
    return shown;
}

}  // namespace navisaz
