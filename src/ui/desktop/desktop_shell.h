#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "ui/desktop/browse_for_folder.h"
#include "ui/desktop/open_url.h"
#include "ui/desktop/shell_helpers.h"

namespace sonalto::ui {

// What the window asks of the desktop: opening addresses and files, showing a file in the file
// manager, choosing a folder. The window's tests put stand-ins here that record the requests.
struct DesktopShell {
    std::function<int(const QString& address)> openUrl = OpenUrl;
    std::function<void(const QString& path)> showInExplorer = ShowInExplorer;
    FolderChooser chooseFolder;  // empty: the platform's folder dialog
    // The open dialog of Add Files: the chosen files, none on cancel. Empty: the platform's.
    std::function<QStringList(QWidget* owner, const QString& filter)> chooseFiles;
};

}  // namespace sonalto::ui
