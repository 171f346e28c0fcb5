#pragma once

#include <QApplication>

namespace sonalto::ui {

// Sets the application's names, icon and style: tooltips appear after 300 ms.
void SetUpApplication(QApplication& application);

}  // namespace sonalto::ui
