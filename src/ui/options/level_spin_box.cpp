#include "ui/options/level_spin_box.h"

#include <algorithm>

#include "ui/options/amplify_group.h"

namespace sonalto::ui {

LevelSpinBox::LevelSpinBox(QWidget* parent) : QSpinBox(parent) {
    setAccelerated(false);
}

void LevelSpinBox::stepBy(int steps) {
    if (steps == 0) return;
    const int moved = value() + (steps > 0 ? kArrowStep : -kArrowStep);
    setValue(std::clamp(moved, kMinLevelPercent, kMaxLevelPercent));
    selectAll();
}

QAbstractSpinBox::StepEnabled LevelSpinBox::stepEnabled() const {
    // At a bound the arrow stays usable and leaves the value where it is.
    return isEnabled() ? (StepUpEnabled | StepDownEnabled) : StepNone;
}

}  // namespace sonalto::ui
