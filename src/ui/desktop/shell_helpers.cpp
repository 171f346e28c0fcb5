/*
 * Asks the desktop's file manager over the session bus first, and starts xdg-open on the
 * containing folder when that interface is not valid or answers with an error.
 */
#include "ui/desktop/shell_helpers.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace sonalto::ui {

void ShowInExplorer(const QString& path) {
    QDBusInterface fileManager(QStringLiteral("org.freedesktop.FileManager1"),
                               QStringLiteral("/org/freedesktop/FileManager1"),
                               QStringLiteral("org.freedesktop.FileManager1"),
                               QDBusConnection::sessionBus());
    if (fileManager.isValid()) {
        // The call blocks until there is a reply, which is what lets a failed request still reach
        // the fallback below.
        const QDBusMessage reply =
            fileManager.call(QStringLiteral("ShowItems"),
                             QStringList{QUrl::fromLocalFile(path).toString()}, QString());
        if (reply.type() != QDBusMessage::ErrorMessage) return;
    }
    // The folder as one argument, never through a shell.
    QProcess::startDetached(QStringLiteral("xdg-open"), {QFileInfo(path).absolutePath()});
}

}  // namespace sonalto::ui
