#pragma once

#include <QWidget>

namespace sonalto::ui {

// The look of the program's framed dialogs (the options, the tag editor): the window font, the
// product's colours for the surface and the selection, and its buttons.
void ApplyDialogLook(QWidget& dialog);

// A dialog of fixed size offers only its Close button in its frame: no minimise, no maximise.
void UseFixedDialogFrame(QWidget& dialog);

}  // namespace sonalto::ui
