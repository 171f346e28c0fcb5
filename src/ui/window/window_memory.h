#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <filesystem>

#include "settings/window_state.h"

class QWidget;

namespace sonalto::ui {

class CFileListCtrl;
class FileTableModel;

// Where a window of `wanted`'s size goes when it asks for `wanted`'s corner on screens with the
// work areas `areas`: on the screen that shows most of it, moved in until it is whole there; on
// no screen at all (a monitor since unplugged), centred in `fallback`.
QPoint PlaceOnScreens(const QRect& wanted, const QList<QRect>& areas, const QRect& fallback);

// The folder the first Add Folder (and Add Files) dialog of a user opens in: the music folder
// when there is one, else home.
QString FirstBrowseFolder();

// The folder a dialog remembered, or FirstBrowseFolder() when none is remembered or it has gone.
QString BrowseStartFolder(const QString& remembered);

// The window's state between runs: its position, its list's column widths and sort, the folder
// of Add Files. Restore brings them back when the window is built, RestoreColumns once it is
// first shown (after the list has fitted its columns to its size); Save keeps them when it
// closes. Widths equal to the list's own are not kept, so a change of font sizes the columns
// anew.
class WindowMemory {
  public:
    WindowMemory(QWidget& window, CFileListCtrl& list, const FileTableModel& model,
                 std::filesystem::path storeFile);

    void Restore();
    void RestoreColumns();
    // The list's first rows of the run take the sort it had when the window last closed.
    void ApplyRememberedSort();
    bool Save();

    QString addFilesFolder() const;
    // Kept at once, as the add-folder command keeps its folder.
    void SetAddFilesFolder(const QString& folder);

  private:
    QWidget& window_;
    CFileListCtrl& list_;
    const FileTableModel& model_;
    std::filesystem::path storeFile_;
    WindowState state_;
    std::vector<int32_t> ownWidths_;  // the list's widths before any were restored
    bool sortPending_ = false;
    bool columnsRestored_ = false;
};

}  // namespace sonalto::ui
