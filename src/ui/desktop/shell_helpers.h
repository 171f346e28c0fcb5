#pragma once

#include <QString>

namespace sonalto::ui {

// Opens the file manager on the file's folder with the file selected: the freedesktop file
// manager interface over D-Bus, or, when no file manager answers there, the folder itself through
// xdg-open.
void ShowInExplorer(const QString& path);

}  // namespace sonalto::ui
