#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

#include "ui/desktop/browse_for_folder.h"
#include "ui/desktop/desktop_signals.h"
#include "ui/desktop/open_url.h"
#include "ui/desktop/shell_helpers.h"

namespace sonalto::ui {

// What the window asks of the desktop: opening addresses and files, showing a file in the file
// manager, choosing a folder. The window's tests put stand-ins here that record the requests.
struct DesktopShell {
    std::function<int(const QString& address)> openUrl = OpenUrl;
    std::function<void(const QString& path)> showInExplorer = ShowInExplorer;
    FolderChooser chooseFolder;  // empty: the platform's folder dialog
    // The open dialog of Add Files, opening in `startFolder`: the chosen files, none on cancel.
    // Empty: the platform's.
    std::function<QStringList(QWidget* owner, const QString& filter, const QString& startFolder)>
        chooseFiles;
    // A batch's progress on the launcher entry, and its notification once it ran `longBatch`.
    std::shared_ptr<DesktopSignals> desktopSignals = SessionBusSignals();
    std::chrono::milliseconds longBatch{5000};
};

}  // namespace sonalto::ui
