/*
 * Gives screen readers and other assistive tools an interface to the program's self-drawn buttons
 * and links. InstallAccessibleControls registers a factory with Qt, which calls it with a class
 * name and an object when an interface is asked for. The factory wraps the two known classes in
 * one adapter, and each wrapper gets its own press callback.
 */
#include "ui/look/accessible_controls.h"

#include <QAccessibleWidget>

#include "ui/look/hover_button.h"
#include "ui/look/hyperlink_ctrl.h"

namespace sonalto::ui {
namespace {

// A drawn control with its role, its state and a press action that does what a click does.
class PressableAccessible : public QAccessibleWidget {
  public:
    PressableAccessible(QWidget* widget, QAccessible::Role role, std::function<void()> press)
        : QAccessibleWidget(widget, role), press_(std::move(press)) {}

    QAccessible::Role role() const override {
        // A hover button's role is read when asked, as it may be set after the first question.
        if (const auto* button = qobject_cast<const CHoverButton*>(widget())) {
            return button->accessibleRole();
        }
        return QAccessibleWidget::role();
    }

    QString text(QAccessible::Text kind) const override {
        QString value = QAccessibleWidget::text(kind);
        // A control without a name of its own is announced by its tooltip.
        if (kind == QAccessible::Name && value.isEmpty()) value = widget()->toolTip();
        return value;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget())) {
            state.pressed = button->isDown();
        }
        return state;
    }

    QStringList actionNames() const override {
        // Press is put ahead of the actions the base class offers, such as setting the focus.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        // A press on a disabled control does not run the callback; it goes to the base class like
        // any other action.
        if (action == pressAction() && widget()->isEnabled()) {
            press_();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    std::function<void()> press_;
};

// The names must match the classes' full meta-object names, namespace included; the static_casts
// rest on that match.
QAccessibleInterface* CreateAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("sonalto::ui::CHoverButton")) {
        auto* button = static_cast<CHoverButton*>(object);
        return new PressableAccessible(button, button->accessibleRole(),
                                       [button] { button->click(); });
    }
    if (className == QLatin1String("sonalto::ui::CHyperlinkCtrl")) {
        auto* link = static_cast<CHyperlinkCtrl*>(object);
        return new PressableAccessible(link, QAccessible::Link, [link] { link->Activate(); });
    }
    // Null tells Qt that this factory does not handle the class, so it goes on looking elsewhere.
    return nullptr;
}

}  // namespace

void InstallAccessibleControls() {
    // The static is initialised once, so repeated calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(CreateAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace sonalto::ui
