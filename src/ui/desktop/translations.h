#pragma once

#include <QCoreApplication>

namespace sonalto::ui {

// Installs the window's translation for the user's language (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG), and Qt's own for its standard buttons and dialogs, when there are such; English stays
// otherwise. The window's translations are built into the program.
void InstallTranslations(QCoreApplication& application);

}  // namespace sonalto::ui
