/*
 * Keeps the drafting aids in the user's native settings store and builds the dialog that edits
 * them. Load reads four keys and falls back to DefaultSnapModes, snapping on, ortho off and line
 * weights off for any key never stored; Store writes the same four keys back. The dialog is given
 * a DraftingAids and shows one box for snapping, one for each entry of SnapModes() in that order,
 * and one for ortho. Chosen() starts from a copy of what was given, so lineweightsShown, which has
 * no box, comes back unchanged.
 */
#include "shell/drawing/snap_settings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QSettings>
#include <QVBoxLayout>

#include "shell/drawing/snapping.h"

namespace navisaz::drawing {

namespace {

QSettings UserSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Navisaz");
}

}  // namespace

DraftingAids DraftingAids::Load() {
    const QSettings settings = UserSettings();
    return {settings.value("objectSnapModes", DefaultSnapModes).toUInt(),
            settings.value("objectSnapOn", true).toBool(),
            settings.value("orthoOn", false).toBool(),
            settings.value("lineweightsShown", false).toBool()};
}

void DraftingAids::Store() const {
    QSettings settings = UserSettings();
    settings.setValue("objectSnapModes", snapModes);
    settings.setValue("objectSnapOn", snapOn);
    settings.setValue("orthoOn", orthoOn);
    settings.setValue("lineweightsShown", lineweightsShown);
}

SnapSettingsDialog::SnapSettingsDialog(const DraftingAids& aids, QWidget* parent)
    : QDialog(parent), aids_(aids) {
    setObjectName("snapSettings");
    setWindowTitle(tr("Drafting settings"));
    setLayoutDirection(Qt::LeftToRight);
    auto* layout = new QVBoxLayout(this);
    snapOn_ = new QCheckBox(tr("Object snap on (F3)"), this);
    snapOn_->setObjectName("snapOn");
    snapOn_->setChecked(aids.snapOn);
    layout->addWidget(snapOn_);
    for (const SnapModeInfo& mode : SnapModes()) {
        auto* box = new QCheckBox(tr(mode.name), this);
        box->setObjectName(mode.name);
        // A box starts ticked when its mode's bit is set; with DefaultSnapModes (1|2|4|8|64),
        // every box but Nearest (512) starts ticked.
        box->setChecked((aids.snapModes & static_cast<std::uint32_t>(mode.mode)) != 0);
        layout->addWidget(box);
        modes_.push_back(box);
    }
    orthoOn_ = new QCheckBox(tr("Ortho (F8)"), this);
    orthoOn_->setObjectName("orthoOn");
    orthoOn_->setChecked(aids.orthoOn);
    layout->addWidget(orthoOn_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

DraftingAids SnapSettingsDialog::Chosen() const {
    DraftingAids aids = aids_;
    // The mask is rebuilt from the boxes alone, so any bit that no box stands for is dropped.
    aids.snapModes = 0;
    aids.snapOn = snapOn_->isChecked();
    aids.orthoOn = orthoOn_->isChecked();
    // modes_ was filled in SnapModes() order, so index i of both names the same mode.
    for (std::size_t i = 0; i < modes_.size(); ++i) {
        if (modes_[i]->isChecked())
            aids.snapModes |= static_cast<std::uint32_t>(SnapModes()[i].mode);
    }
    return aids;
}

}  // namespace navisaz::drawing
