#include "ui/options/step_spin_ctrl.h"

namespace sonalto::ui {

CStepSpinCtrl::CStepSpinCtrl(QWidget* parent) : QSpinBox(parent) {
    // A held arrow repeats; it must not speed up into larger jumps.
    setAccelerated(false);
}

bool CStepSpinCtrl::SetStep(int step) {
    if (step <= 0 ||
        static_cast<long long>(step) >= static_cast<long long>(maximum()) - minimum()) {
        return false;
    }
    setSingleStep(step);
    return true;
}

void CStepSpinCtrl::stepBy(int steps) {
    if (steps == 0) return;
    QSpinBox::stepBy(steps > 0 ? 1 : -1);
}

}  // namespace sonalto::ui
