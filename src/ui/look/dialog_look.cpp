#include "ui/look/dialog_look.h"

#include <QEvent>
#include <QPalette>

#include "ui/look/palette.h"
#include "ui/look/ui_fonts.h"

namespace sonalto::ui {
namespace {

// A style sheet on the dialog stops its palette from reaching the controls, which would keep
// the desktop's: when the dialog is first polished, after its controls were made, each control
// that has no palette of its own takes the dialog's.
class PaletteToControls : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            auto* dialog = static_cast<QWidget*>(watched);
            for (QWidget* control : dialog->findChildren<QWidget*>()) {
                if (!control->testAttribute(Qt::WA_SetPalette))
                    control->setPalette(dialog->palette());
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void ApplyDialogLook(QWidget& dialog) {
    dialog.setFont(WindowFont());
    // Every role of the product's light look, not only the surface: a dark theme's light text
    // must not meet the navy titles' and blue links' light ground.
    dialog.setPalette(ProductPalette());
    dialog.installEventFilter(new PaletteToControls(&dialog));
    dialog.setStyleSheet(PaletteStyleSheet(
        "QGroupBox { font-weight: bold; color: {kHeaderText}; border: 1px solid {kPanelEdge};"
        " border-radius: 3px; margin-top: 7px; padding: 8px 6px 6px 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"
        "QDialogButtonBox QPushButton { min-width: 64px; }"));
}

void UseFixedDialogFrame(QWidget& dialog) {
    // CustomizeWindowHint turns off the default frame hints, so just the ones listed apply.
    // Setting flags hides a visible widget, so call this before the dialog is shown.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

}  // namespace sonalto::ui
