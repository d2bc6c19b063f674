#pragma once

// The drawing aids of the drawing window: which object snaps are on, whether snapping is on at
// all (F3) and ortho (F8); kept in the user's settings from run to run, set in a dialog.

#include <QDialog>
#include <cstdint>
#include <vector>

class QCheckBox;

namespace navisaz::drawing {

struct DraftingAids {
    std::uint32_t snapModes;
    bool snapOn = true;
    bool orthoOn = false;
    bool lineweightsShown = false;  // LWT

    static DraftingAids Load();
    void Store() const;
};

// The dialog the osnap command opens: a box for each snap mode, snapping and ortho.
class SnapSettingsDialog : public QDialog {
    Q_OBJECT

  public:
    SnapSettingsDialog(const DraftingAids& aids, QWidget* parent);
    DraftingAids Chosen() const;

  private:
    DraftingAids aids_;
    std::vector<QCheckBox*> modes_;
    QCheckBox* snapOn_;
    QCheckBox* orthoOn_;
};

}  // namespace navisaz::drawing
