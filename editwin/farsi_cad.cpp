#include "editwin/farsi_cad.h"

#include "cad/names.h"
#include "commands/drafting.h"
#include "commands/memo_to_drawing.h"
#include "engine/naskh_decoder.h"

namespace navisaz {

namespace {

constexpr double EditWindowTextHeight = 1.0;

}  // namespace

FarsiCad::FarsiCad(Platform& platform, HostLocator& hosts, SurfaceControls& memo,
                   std::u16string windowName)
    : platform_(platform),
      memo_(memo),
      windowName_(std::move(windowName)),
      adapter_(tacad::Create(platform, hosts)) {}

void FarsiCad::ShowAgain() {
    platform_.SetWindowParent(windowName_, adapter_->AcadApp->HWND(), EditWindowLeft,
                              EditWindowTop);
    visible_ = true;
}

void FarsiCad::Hide() {
    // Under the program's own (invisible) window: out of sight.
    platform_.SetWindowParent(windowName_, 0, 0, 0);
    visible_ = false;
}

void FarsiCad::WriteMemo() {
    Hide();
    PointRecord start;
    try {
        adapter_->CreateFarsiStyles();
        start = PickWritingStart(*adapter_, platform_,
                                 NaskhLines(platform_, memo_.MemoLines(), EditWindowTextHeight));
    } catch (const std::exception&) {
        return;  // nothing written; the window stays out of sight
    }
    WriteLinesAsNaskh(*adapter_, platform_, memo_.MemoLines(), start, EditWindowTextHeight);
    ShowAgain();
}

void FarsiCad::StartEdit() {
    Hide();
    mText record;
    editing_ = adapter_->PickText(record);
    memo_.SetText(Control::Memo,
                  WidenBytes(CodePage::Windows1256, NaskhToWindows(record.TextString)));
    ShowAgain();
    if (editing_)
        mode_ = Mode::Editing;
}

void FarsiCad::ConfirmEdit() {
    editing_->put_TextString(NaskhDrawingText(platform_, JoinMemoLines(memo_.MemoLines())));
    editing_->Update();
    EndEdit();
}

void FarsiCad::CancelEdit() {
    EndEdit();
}

void FarsiCad::ChangePickedTexts() {
    Hide();
    const std::shared_ptr<AcadSelectionSet> set = adapter_->SelectEntities(1, "");
    ReplaceTextsWithLines(platform_, *set, memo_.MemoLines());
    ShowAgain();
}

void FarsiCad::CopyWithIncrement() {
    Hide();
    const std::optional<PickedNumberedText> picked = PickNumberedText(*adapter_, platform_);
    if (!picked)
        return;  // nothing to copy: the window stays out of sight
    try {
        WriteNumberedCopies(*adapter_, platform_, *picked, 1);
    } catch (const std::overflow_error& error) {
        platform_.ShowError(Widen(error.what()));
    } catch (const std::exception&) {
        // Esc or Enter at the point prompt: the copies are done.
    }
    ShowAgain();
}

void FarsiCad::Back() {
    Hide();
    Close();
}

void FarsiCad::Close() {
    adapter_.reset();
    editing_.reset();
    visible_ = false;
}

std::u16string FarsiCad::EditButtonCaption() const {
    return mode_ == Mode::Editing ? ConfirmCaption : EditCaption;
}

std::u16string FarsiCad::ChangeButtonCaption() const {
    if (mode_ == Mode::Editing)
        return CancelCaption;
    return editedBefore_ ? ChangeCaption : ChangeCaptionInitial;
}

void FarsiCad::EndEdit() {
    editing_.reset();
    mode_ = Mode::Idle;
    editedBefore_ = true;
}

}  // namespace navisaz
