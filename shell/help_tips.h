#pragma once

// Tooltips from the help page: each button whose caption the page describes shows the page's
// description of it when the pointer rests on it.

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

namespace navisaz {

// The page's entries: each <dt> term with its <dd> description, without tags and with blanks
// collapsed. A term "A / B" names two buttons: A, and the one whose caption ends in B.
std::vector<std::pair<QString, QString>> HelpEntries(const QString& html);

// Gives every button under root that an entry names the entry's description as its tooltip;
// how many it gave.
int SetHelpTooltips(QWidget& root, const QString& html);

}  // namespace navisaz
