/*
 * Reads term and description pairs from a help page's <dt>/<dd> lists as plain text. It then gives
 * each button under a widget whose caption an entry names that entry's description as its tooltip.
 * The first naming entry wins, and the number of buttons given a tooltip is returned.
 */
#include "shell/help_tips.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace navisaz {

namespace {

// Text without its tags and entities, blanks collapsed.
QString Plain(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

}  // namespace

std::vector<std::pair<QString, QString>> HelpEntries(const QString& html) {
    // Lazy captures keep each match to one pair, dots cross line breaks, and tag case is ignored.
    static const QRegularExpression entry(
        "<dt>(.*?)</dt>\\s*<dd>(.*?)</dd>",
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    std::vector<std::pair<QString, QString>> entries;
    for (const QRegularExpressionMatch& match : entry.globalMatch(html))
        entries.emplace_back(Plain(match.captured(1)), Plain(match.captured(2)));
    return entries;
}

int SetHelpTooltips(QWidget& root, const QString& html) {
    const auto entries = HelpEntries(html);
    int given = 0;
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        const QString caption = button->text().simplified();
        if (caption.isEmpty())
            continue;
        for (const auto& [term, description] : entries) {
            const QStringList names = term.split(" / ");
            // With the term "Open / File", the caption "Open" matches exactly and "Save File"
            // matches by its ending.
            bool named = names.first() == caption;
            for (qsizetype i = 1; i < names.size() && !named; ++i)
                named = caption.endsWith(names[i]);
            if (named) {
                button->setToolTip(description);
                ++given;
                break;
            }
        }
    }
    return given;
}

}  // namespace navisaz
