#pragma once

#include <QDialog>
#include <QPushButton>

#include "ui/desktop/desktop_shell.h"
#include "ui/look/hyperlink_ctrl.h"

namespace sonalto::ui {

// "About Sonalto": the version, the maker's notice, links to the home page, to support and to
// the MP3 encoder's project, and the update check and tell-a-friend mail. Built anew each time it
// is opened, so its links start unvisited.
class CAboutDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CAboutDlg(const DesktopShell& shell, QWidget* parent = nullptr);

    CHyperlinkCtrl& homePageLink() { return *homePage_; }
    CHyperlinkCtrl& supportLink() { return *support_; }
    CHyperlinkCtrl& lameLink() { return *lame_; }
    QPushButton& checkForUpdatesButton() { return *checkForUpdates_; }
    QPushButton& tellAFriendButton() { return *tellAFriend_; }

  private:
    void OpenUnderWaitCursor(const std::string& address);

    DesktopShell shell_;
    CHyperlinkCtrl* homePage_ = nullptr;
    CHyperlinkCtrl* support_ = nullptr;
    CHyperlinkCtrl* lame_ = nullptr;
    QPushButton* checkForUpdates_ = nullptr;
    QPushButton* tellAFriend_ = nullptr;
};

}  // namespace sonalto::ui
