#include "editwin/farsi_cad.h"

#include "commands/drafting.h"
#include "commands/memo_to_drawing.h"
#include "contract/names.h"
#include "engine/glyph_fonts.h"
#include "engine/typed_text.h"
#include "support/at_scope_end.h"

namespace navisaz {

namespace {

constexpr double EditWindowTextHeight = 1.0;

// What the user is told when a pick for editing took no text.
constexpr const char16_t* NoTextPicked = u"متني انتخاب نشد";

// What the font of a text's style holds, as the host tells it (an ordinary font when the drawing
// lacks the style).
FontFileKind FontOfText(tacad& adapter, const EntityPtr& text) {
    try {
        const std::shared_ptr<AcadTextStyle> style =
            adapter.AcadDoc->TextStyles()->Item(Variant(text->StyleName()));
        return KindOfStyleFont(style->fontFile(), style->Typeface());
    } catch (const HostError&) {
        return {};
    }
}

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
    const AtScopeEnd back([this] { ShowAgain(); });
    Point3 start;
    try {
        adapter_->CreateFarsiStyles();
        start = PickWritingStart(*adapter_, platform_,
                                 NaskhLines(platform_, memo_.MemoLines(), EditWindowTextHeight));
    } catch (const std::exception&) {
        return;  // nothing written
    }
    WriteLinesAsNaskh(*adapter_, platform_, memo_.MemoLines(), start, EditWindowTextHeight);
}

void FarsiCad::StartEdit() {
    Hide();
    const AtScopeEnd back([this] { ShowAgain(); });
    mText record;
    editing_ = adapter_->PickText(record);
    if (!editing_) {
        platform_.ShowMessage(NoTextPicked);
        return;
    }
    // A glyph text shows as the Persian it stands for; a text in an ordinary font as it is.
    editingFont_ = FontOfText(*adapter_, editing_);
    memo_.SetText(
        Control::Memo,
        editingFont_.kind == FontKind::Glyph
            ? WidenBytes(CodePage::Windows1256, RowOf(editingFont_.glyph).decode(record.TextString))
            : record.TextString);
    mode_ = Mode::Editing;
}

void FarsiCad::ConfirmEdit() {
    const std::u16string typed = JoinMemoLines(memo_.MemoLines());
    if (editingFont_.kind != FontKind::Glyph) {
        editing_->put_TextString(typed);  // back in its own ordinary font, as typed
    } else if (const GlyphEncoder encode = RowOf(editingFont_.glyph).encode;
               encode != nullptr && editingFont_.glyph != GlyphFont::Naskh) {
        editing_->put_TextString(
            WidenBytes(platform_.SystemCodePage(), encode(TypedTextToWindows(typed).bytes)));
    } else {
        editing_->put_TextString(NaskhDrawingText(platform_, typed));
        if (editingFont_.glyph != GlyphFont::Naskh)
            editing_->put_StyleName(NaskhStyle);  // a font the program cannot write: Naskh's
    }
    editing_->Update();
    EndEdit();
}

void FarsiCad::CancelEdit() {
    EndEdit();
}

void FarsiCad::ChangePickedTexts() {
    Hide();
    const AtScopeEnd back([this] { ShowAgain(); });
    const std::shared_ptr<AcadSelectionSet> set = adapter_->SelectEntities(SelectionMode::Any, "");
    ReplaceTextsWithLines(platform_, *set, memo_.MemoLines());
}

void FarsiCad::CopyWithIncrement() {
    Hide();
    const AtScopeEnd back([this] { ShowAgain(); });
    const std::optional<PickedNumberedText> picked = PickNumberedText(*adapter_, platform_);
    if (!picked)
        return;  // nothing to copy
    try {
        WriteNumberedCopies(*adapter_, platform_, *picked, 1);
    } catch (const std::overflow_error& error) {
        platform_.ShowError(Widen(error.what()));
    } catch (const std::exception&) {
        // Esc or Enter at the point prompt: the copies are done.
    }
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
