/*
 * Opens a message box that deletes itself on closing, attached to the owner's top-level window, or
 * to no window when the owner is null.
 */
#include "ui/look/message_box.h"

#include <QCoreApplication>

#include "ui/look/app_caption.h"

namespace sonalto::ui {

void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& text) {
    auto* box = new QMessageBox(icon, QCoreApplication::translate("sonalto::ui", kAppCaption), text,
                                QMessageBox::Ok, owner != nullptr ? owner->window() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

}  // namespace sonalto::ui
