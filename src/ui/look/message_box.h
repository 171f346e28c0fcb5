#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace sonalto::ui {

// Shows a message captioned with the program's name over `owner`'s window: window-modal and
// without an event loop of its own, so the caller goes on and the window waits for OK.
void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& text);

}  // namespace sonalto::ui
