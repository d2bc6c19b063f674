#include "commands/qt/UFFarsi.h"

#include <QFontDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "commands/conversions.h"
#include "commands/handlers.h"
#include "commands/qt/memo_spelling.h"
#include "ui_UFFarsi.h"

namespace navisaz {

namespace {

std::u16string FromQt(const QString& text) {
    return text.toStdU16String();
}
QString ToQt(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

}  // namespace

TFFarsi::TFFarsi(Platform& platform, HostLocator& hosts, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TFFarsi>()), platform_(platform), hosts_(hosts) {
    ui_->setupUi(this);
    ui_->Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
    ui_->Memo1->setLayoutDirection(Qt::RightToLeft);
    // Checked as typed, before the lines are mapped to the code page.
    spelling_ = new MemoSpelling(ui_->Memo1, MemoSpelling::PersonalWordsFile(),
                                 MemoSpelling::DictionaryFoldersOfTheSystem());
    // Every button with a handler runs it; Button14 is routed by the main window, Button18 opens
    // the edit window.
    for (const std::u16string& name : HandlerControlNames()) {
        auto* button = findChild<QPushButton*>(ToQt(name));
        if (button == nullptr || name == u"Button14")
            continue;
        connect(button, &QPushButton::clicked, this, [this, name] { Run(name); });
    }
    connect(ui_->Edit2, &QLineEdit::textChanged, this, [this] {
        if (!settingText_)
            Run(u"Edit2");
    });
    connect(ui_->Button18, &QPushButton::clicked, this, [this] {
        if (onButton18)
            onButton18();
    });
}

TFFarsi::~TFFarsi() = default;

void TFFarsi::Run(const std::u16string& control) {
    const CommandContext context{*this, platform_, hosts_};
    RunHandler(control, context);
    if (afterCommand)
        afterCommand();
}

QPushButton* TFFarsi::Button14() const {
    return ui_->Button14;
}

void TFFarsi::Button14Click() {
    Run(u"Button14");
}

QWidget* TFFarsi::ControlWidget(Control control) const {
    switch (control) {
        case Control::Memo:
            return ui_->Memo1;
        case Control::TextHeight:
            return ui_->ETextHt;
        case Control::Decimals:
            return ui_->EDec;
        case Control::NumberToSpell:
            return ui_->Edit2;
        case Control::WindowsFont:
            return ui_->Edit3;
    }
    return nullptr;
}

std::u16string TFFarsi::Text(Control control) {
    if (control == Control::Memo)
        return FromQt(ui_->Memo1->toPlainText());
    return FromQt(static_cast<QLineEdit*>(ControlWidget(control))->text());
}

void TFFarsi::SetText(Control control, const std::u16string& text) {
    if (control == Control::Memo) {
        ui_->Memo1->setPlainText(ToQt(text));
        return;
    }
    auto* field = static_cast<QLineEdit*>(ControlWidget(control));
    settingText_ = true;
    field->setText(ToQt(text));
    settingText_ = false;
    // A value the program puts into a narrow field is read from its start, in either direction:
    // with the cursor left at its end, the field would scroll its first digits out of sight. A
    // field the user is typing in keeps the cursor where the typing goes on.
    if (!field->hasFocus())
        field->setCursorPosition(0);
}

std::optional<std::u16string> TFFarsi::ChooseFont(const std::u16string& current) {
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, QFont(ToQt(current)), this);
    if (!chosen)
        return std::nullopt;
    return FromQt(font.family());
}

}  // namespace navisaz
