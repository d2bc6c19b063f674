/*
 * A Qt tool window, kept above other windows, that passes its button clicks to a FarsiCad object
 * and lets that object read and write the memo through SurfaceControls. The constructor builds the
 * form first, then creates logic_ with the window itself as its controls. Every button goes
 * through Run, which guards the call, refreshes two captions and then calls afterCommand. Closing
 * the window hides it instead of destroying it.
 */
#include "editwin/qt/UFarsiCad.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>

#include "commands/command_context.h"
#include "ui_UFarsiCad.h"

namespace navisaz {

TFarsiCad::TFarsiCad(Platform& platform, HostLocator& hosts, const QString& windowName,
                     QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TFarsiCad>()),
      platform_(platform) {
    ui_->setupUi(this);
    // The window reads right to left, and so does its memo: every line stands at its right edge.
    ui_->Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
    setObjectName(windowName);
    // logic_ gets *this as its SurfaceControls, so ui_ must already be set up when it is made; the
    // window name reaches it as UTF-16.
    logic_ = std::make_unique<FarsiCad>(platform, hosts, *this, windowName.toStdU16String());
    connect(ui_->Button1, &QPushButton::clicked, this, [this] { Run(&FarsiCad::WriteMemo); });
    // Button2 and Button3 choose their action at click time from Editing(), so one button switches
    // between starting and confirming an edit, the other between cancelling and changing picked
    // texts.
    connect(ui_->Button2, &QPushButton::clicked, this,
            [this] { Run(logic_->Editing() ? &FarsiCad::ConfirmEdit : &FarsiCad::StartEdit); });
    connect(ui_->Button3, &QPushButton::clicked, this, [this] {
        Run(logic_->Editing() ? &FarsiCad::CancelEdit : &FarsiCad::ChangePickedTexts);
    });
    connect(ui_->Button5, &QPushButton::clicked, this,
            [this] { Run(&FarsiCad::CopyWithIncrement); });
    connect(ui_->Button4, &QPushButton::clicked, this, [this] { Run(&FarsiCad::Back); });
}

TFarsiCad::~TFarsiCad() = default;

bool TFarsiCad::Open() {
    // Without a connection nothing is shown and the caller gets false.
    if (!logic_->Connected())
        return false;
    logic_->ShowAgain();
    return true;
}

void TFarsiCad::Run(void (FarsiCad::*action)()) {
    RunGuarded(platform_, [&] { (logic_.get()->*action)(); });
    // The captions are refreshed after every action because the action may have started or ended
    // editing, which changes what Button2 and Button3 do.
    ShowCaptions();
    if (afterCommand)
        afterCommand();
}

void TFarsiCad::ShowCaptions() {
    ui_->Button2->setText(QString::fromStdU16String(logic_->EditButtonCaption()));
    ui_->Button3->setText(QString::fromStdU16String(logic_->ChangeButtonCaption()));
}

std::u16string TFarsiCad::Text(Control control) {
    // Only the memo holds text: any other control reads as empty, and SetText ignores it.
    if (control != Control::Memo)
        return {};
    return ui_->Memo1->toPlainText().toStdU16String();
}

void TFarsiCad::SetText(Control control, const std::u16string& text) {
    if (control == Control::Memo)
        ui_->Memo1->setPlainText(QString::fromStdU16String(text));
}

void TFarsiCad::closeEvent(QCloseEvent* event) {
    logic_->Close();
    hide();  // hidden, not destroyed; the command surface opens a new one
    // Ignoring the event keeps the widget alive after hide(); logic_ is told of the close before
    // that.
    event->ignore();
}

}  // namespace navisaz
