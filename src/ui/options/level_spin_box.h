#pragma once

#include <QSpinBox>

namespace sonalto::ui {

// The level box of the MP3 and WAV pages: its arrows move the percentage by 10 per press and
// keep it within 10 to 3000. Typing may leave that range; the page refuses it when left.
class LevelSpinBox : public QSpinBox {
    Q_OBJECT

  public:
    static constexpr int kArrowStep = 10;

    explicit LevelSpinBox(QWidget* parent = nullptr);

    void stepBy(int steps) override;

  protected:
    StepEnabled stepEnabled() const override;
};

}  // namespace sonalto::ui
