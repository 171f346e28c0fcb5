#pragma once

#include <QFont>

namespace sonalto::ui {

// The window's 11-pixel font: "Tahoma" where it is installed, otherwise the system's sans-serif
// at the same pixel size.
QFont WindowFont(bool bold = false, bool underline = false);

}  // namespace sonalto::ui
