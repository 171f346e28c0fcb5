#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QSpinBox>
#include <optional>

#include "settings/options_page_values.h"
#include "ui/options/options_page.h"

namespace sonalto::ui {

// The level change of a target format: "&Amplify / Reduce sound" with the percentage box and
// its arrows, which are disabled while the check box is off.
class AmplifyGroup : public QGroupBox {
    Q_OBJECT

  public:
    enum class Arrows {
        TenWithinBounds,  // 10 per press, kept within 10 to 3000
        OnePerPress,      // the step spin control's single step, bounds checked on leaving
    };

    AmplifyGroup(const AmplifyValues& values, Arrows arrows, QWidget* parent = nullptr);

    QCheckBox& check() { return *check_; }
    QSpinBox& coefficient() { return *coefficient_; }

    AmplifyValues values() const;
    void setValues(const AmplifyValues& values);
    // With amplification on, a percentage outside 10 to 3000 keeps the user on the page.
    std::optional<PageRefusal> refusal() const;

  private:
    void onCheckClicked();

    QCheckBox* check_;
    QSpinBox* coefficient_;
};

}  // namespace sonalto::ui
