#pragma once

// The logic of the text edit window TFarsiCad: writing the memo's lines as Naskh texts, editing
// the text of one picked drawing text, changing picked texts to the memo's lines and copying a
// numbered text, with the window stepping out of the host's window while the user works there.

#include <functional>
#include <memory>
#include <string>

#include "adapter/cadole.h"
#include "commands/controls.h"
#include "engine/glyph_fonts.h"
#include "support/platform.h"

namespace navisaz {

inline constexpr const char16_t* EditWindowName = u"TFarsiCad";
inline constexpr int EditWindowLeft = 833;
inline constexpr int EditWindowTop = 104;

// The window's captions.
inline constexpr const char16_t* WriteCaption = u"نوشتن";
inline constexpr const char16_t* EditCaption = u"ويرايش";
inline constexpr const char16_t* ConfirmCaption = u"تاييد";
inline constexpr const char16_t* ChangeCaptionInitial = u"تغيير ";
inline constexpr const char16_t* ChangeCaption = u"تغيير";
inline constexpr const char16_t* CancelCaption = u"انصراف";
inline constexpr const char16_t* CopyCaption = u"کپي با افزايش";
inline constexpr const char16_t* BackCaption = u"بازگشت";

class FarsiCad {
  public:
    // memo is the window's memo; the window, known to the platform by windowName, is placed
    // through it.
    FarsiCad(Platform& platform, HostLocator& hosts, SurfaceControls& memo,
             std::u16string windowName = EditWindowName);

    // Whether the window may be shown: the adapter found a host that takes calls.
    bool Connected() const { return adapter_ && adapter_->Connected; }
    // Puts the window inside the host's main window (the first showing, and after each action).
    void ShowAgain();
    // Takes the window out of the host's window while the user works there.
    void Hide();

    // Each memo line as a Naskh text from a point the user picks.
    void WriteMemo();
    // The user picks a text; its contents come into the memo as typed text and the window is
    // editing it.
    void StartEdit();
    // The memo's whole text goes back into the text being edited.
    void ConfirmEdit();
    // Leaves the text being edited as it is.
    void CancelEdit();
    // The texts the user selects take the memo's lines.
    void ChangePickedTexts();
    // Copies a picked numbered text with increment 1.
    void CopyWithIncrement();
    // Back: the window closes.
    void Back();
    // The window closes (its close box or Back): the adapter is released.
    void Close();

    enum class Mode { Idle, Editing };
    Mode CurrentMode() const { return mode_; }
    bool Editing() const { return mode_ == Mode::Editing; }
    // The captions follow the mode: edit or confirm, change or cancel.
    std::u16string EditButtonCaption() const;
    std::u16string ChangeButtonCaption() const;
    bool Visible() const { return visible_; }

  private:
    void EndEdit();

    Platform& platform_;
    SurfaceControls& memo_;
    std::u16string windowName_;
    std::unique_ptr<tacad> adapter_;
    EntityPtr editing_;
    FontFileKind editingFont_;  // what the edited text's font holds
    Mode mode_ = Mode::Idle;
    bool editedBefore_ = false;  // the change button's first caption differs a little
    bool visible_ = false;
};

}  // namespace navisaz
