/*
 * Pairs a check box with a percentage box and reports whether the pair may be accepted. The values
 * go in and out as one `AmplifyValues`, and the percentage box is enabled only while the check box
 * is on. Typing is left loose, and `refusal` does the range check when asked.
 */
#include "ui/options/amplify_group.h"

#include <QGridLayout>
#include <QLabel>

#include "ui/options/level_spin_box.h"
#include "ui/options/step_spin_ctrl.h"

namespace sonalto::ui {
namespace {

// What the box accepts while typing; the page checks 10 to 3000 when it is left.
constexpr int kTypedMaximum = 99999;

}  // namespace

AmplifyGroup::AmplifyGroup(const AmplifyValues& values, Arrows arrows, QWidget* parent)
    : QGroupBox(tr("Amplification"), parent) {
    check_ = new QCheckBox(tr("&Amplify / Reduce sound"), this);
    if (arrows == Arrows::TenWithinBounds) {
        coefficient_ = new LevelSpinBox(this);
    } else {
        auto* spin = new CStepSpinCtrl(this);
        coefficient_ = spin;
    }
    // The range is set before `setValues` below, since a spin box clamps what it is given to its
    // current range.
    coefficient_->setRange(0, kTypedMaximum);
    coefficient_->setSuffix(QStringLiteral(" %"));
    coefficient_->setAlignment(Qt::AlignRight);
    coefficient_->setMinimumWidth(72);
    // The cast gives null for a `LevelSpinBox`, which is left with its own step.
    if (auto* spin = qobject_cast<CStepSpinCtrl*>(coefficient_)) spin->SetStep(1);

    auto* explanation =
        new QLabel(tr("< 100% - Reduce sound\n= 100% - No changes\n> 100% - Amplify sound"), this);
    explanation->setTextFormat(Qt::PlainText);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(12);
    grid->addWidget(check_, 0, 0, 1, 2);
    grid->addWidget(coefficient_, 1, 0, Qt::AlignTop);
    grid->addWidget(explanation, 1, 1, Qt::AlignTop);
    grid->setColumnStretch(1, 1);

    setValues(values);
    // `clicked` comes from the user and not from `setChecked`, so `setValues` never moves the
    // focus.
    connect(check_, &QCheckBox::clicked, this, &AmplifyGroup::onCheckClicked);
}

AmplifyValues AmplifyGroup::values() const {
    return {check_->isChecked(), coefficient_->value()};
}

void AmplifyGroup::setValues(const AmplifyValues& values) {
    check_->setChecked(values.amplify);
    coefficient_->setValue(values.coefficient);
    coefficient_->setEnabled(values.amplify);
}

std::optional<PageRefusal> AmplifyGroup::refusal() const {
    const AmplifyValues now = values();
    // Both bounds are accepted, and with the box off any percentage passes: 5 is refused only
    // while amplification is on.
    if (!now.amplify ||
        (now.coefficient >= kMinLevelPercent && now.coefficient <= kMaxLevelPercent)) {
        return std::nullopt;
    }
    return PageRefusal{tr("Invalid amplification coefficient. It's between 10 and 3000."),
                       coefficient_};
}

void AmplifyGroup::onCheckClicked() {
    // Enabling comes first because a disabled widget does not take the focus.
    coefficient_->setEnabled(check_->isChecked());
    coefficient_->setFocus();
}

}  // namespace sonalto::ui
