#pragma once

#include <QSpinBox>

namespace sonalto::ui {

// A spin box whose arrows and keys move the value by exactly one step per press, however long an
// arrow is held and whatever the key (Page Up moves one step too).
class CStepSpinCtrl : public QSpinBox {
    Q_OBJECT

  public:
    explicit CStepSpinCtrl(QWidget* parent = nullptr);

    int step() const { return singleStep(); }
    // Refused (false, the step unchanged) when the step is not smaller than the range.
    bool SetStep(int step);

    void stepBy(int steps) override;
};

}  // namespace sonalto::ui
