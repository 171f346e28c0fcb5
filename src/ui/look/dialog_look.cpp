/*
 * Gives a dialog its font, colours, style sheet and window frame. The two functions are
 * independent of each other, and both change the widget passed in.
 */
#include "ui/look/dialog_look.h"

#include <QPalette>

#include "ui/look/palette.h"
#include "ui/look/ui_fonts.h"

namespace sonalto::ui {

void ApplyDialogLook(QWidget& dialog) {
    dialog.setFont(WindowFont());
    QPalette colours = dialog.palette();
    // The Disabled group is left out, so disabled controls keep the colours they had.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Window, palette::kSurface);
        colours.setColor(group, QPalette::Highlight, palette::kSelection);
        colours.setColor(group, QPalette::HighlightedText, palette::kSelectionText);
        colours.setColor(group, QPalette::WindowText, palette::kNavy);
    }
    dialog.setPalette(colours);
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
