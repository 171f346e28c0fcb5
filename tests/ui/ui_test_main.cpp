// The window's tests run under Qt Test's offscreen platform unless told otherwise, with the
// application set up as the program sets it up.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/look/app_style.h"

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    sonalto::ui::SetUpApplication(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
