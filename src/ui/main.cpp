#include <QApplication>

#include "settings/app_settings.h"
#include "ui/look/app_style.h"
#include "ui/window/main_dlg.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    sonalto::ui::SetUpApplication(application);
    sonalto::ui::CMainDlg window{sonalto::AppSettings()};
    window.show();
    return application.exec();
}
