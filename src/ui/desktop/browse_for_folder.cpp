/*
 * Asks the user for a folder, through the given chooser or Qt's own dialog, and brings the
 * trailing slash of both the start folder and the answer into a fixed form.
 */
#include "ui/desktop/browse_for_folder.h"

#include <QDir>
#include <QFileDialog>

namespace sonalto::ui {

std::optional<QString> BrowseForFolder(QWidget* owner, const QString& title, bool startAtDrives,
                                       QString& initialFolder, int limit,
                                       const FolderChooser& chooser) {
    // The root keeps its only '/'.
    if (initialFolder.size() > 1 && initialFolder.endsWith(QLatin1Char('/'))) {
        // Changes the caller's string, even if the user then cancels: "/music/" becomes "/music".
        initialFolder.chop(1);
    }
    QString start = initialFolder;
    if (start.isEmpty()) start = startAtDrives ? QDir::rootPath() : QDir::homePath();

    QString chosen = chooser ? chooser(owner, title, start)
                             : QFileDialog::getExistingDirectory(owner, title, start);
    if (chosen.isEmpty()) return std::nullopt;
    if (!chosen.endsWith(QLatin1Char('/'))) chosen += QLatin1Char('/');
    // The added slash counts too: with a limit of 260, 259 bytes pass and 260 do not.
    if (chosen.toUtf8().size() >= limit) return std::nullopt;
    return chosen;
}

}  // namespace sonalto::ui
