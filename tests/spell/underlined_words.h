#pragma once

// What the spelling tests read of a memo: the words drawn with the spelling underline.

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextLayout>

namespace navisaz::testing {

inline QStringList Underlined(const QPlainTextEdit& memo) {
    QStringList words;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words << block.text().mid(range.start, range.length);
        }
    }
    return words;
}

}  // namespace navisaz::testing
