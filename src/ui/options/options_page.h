#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace sonalto::ui {

// Why a page cannot be left yet: the message to show and the field to put the focus on.
struct PageRefusal {
    QString message;
    QWidget* field = nullptr;
};

// One page of the options sheet. It holds its values between copying in and copying out; a page
// that was never shown keeps the values it was given.
class OptionsPage : public QWidget {
    Q_OBJECT

  public:
    using QWidget::QWidget;

    // Whether the page was ever the sheet's active page.
    bool wasShown() const { return shown_; }
    void MarkShown() { shown_ = true; }
    // The page is being left (another tab, or OK): takes the control values and checks them.
    virtual std::optional<PageRefusal> OnKillActive() = 0;
    // OK on a page that was shown: the values come from the controls.
    virtual void OnApply() = 0;

  private:
    bool shown_ = false;
};

}  // namespace sonalto::ui
