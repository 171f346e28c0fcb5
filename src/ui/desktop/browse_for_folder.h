#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace sonalto::ui {

// Shows the folder dialog and returns the chosen folder, or an empty text on cancel.
using FolderChooser =
    std::function<QString(QWidget* owner, const QString& title, const QString& startFolder)>;

// Lets the user choose a folder, starting at `initialFolder`, or when that is empty at the top of
// the file system (`startAtDrives`) or the home folder. A trailing '/' of `initialFolder` is
// removed, in the caller's text. The chosen folder comes back with one trailing '/'; nothing on
// cancel, or when that text would not be shorter than `limit` bytes of UTF-8. `chooser` replaces
// the dialog (tests); empty means the platform's folder dialog.
std::optional<QString> BrowseForFolder(QWidget* owner, const QString& title, bool startAtDrives,
                                       QString& initialFolder, int limit,
                                       const FolderChooser& chooser = {});

}  // namespace sonalto::ui
