#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QToolButton>

namespace sonalto::ui {

// The window titled "Sonalto Help" that shows the program's help pages, with links between them;
// a link to the web or a mail opens in the desktop's program. Back, Forward and Home buttons go
// through the pages seen; Ctrl+F finds a text in the page (Enter the next, Shift+Enter the one
// before); Esc closes the window.
class HelpWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr char kTitle[] = "Sonalto Help";

    // Shows the contents page of `helpFolder`, or says where the pages were looked for.
    HelpWindow(const QString& helpFolder, QWidget* parent = nullptr);

    QTextBrowser& browser() { return *browser_; }
    QToolButton& backButton() { return *back_; }
    QToolButton& forwardButton() { return *forward_; }
    QToolButton& homeButton() { return *home_; }
    QLineEdit& findField() { return *find_; }
    // Selects the next (or previous) place of the find field's text, from the page's start again
    // at its end; false, with the field marked, when the page does not hold it.
    bool FindInPage(bool backward = false);

  private:
    QToolButton* AddButton(const QString& text, const QString& toolTip, int icon);

    QTextBrowser* browser_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QToolButton* home_ = nullptr;
    QLineEdit* find_ = nullptr;
};

// The folder of the program file, with a trailing '/'.
QString ProgramFolder();
// Where the help pages are: beside the program in the build tree ("help/"), or in the installed
// data folder ("../share/sonalto/help/" from the program's folder). Empty when neither has them.
QString FindHelpFolder();

// Opens the help: brings the help window of an earlier request to the front (restored if it was
// minimised), or opens a new one maximised. The window belongs to `owner` and closes with it.
class HelpOpener {
  public:
    explicit HelpOpener(QWidget* owner) : owner_(owner) {}

    void SetHelpFolder(const QString& folder) { folder_ = folder; }
    void OpenHelpFile();
    HelpWindow* window() const { return window_; }

  private:
    QWidget* owner_;
    QString folder_ = FindHelpFolder();
    QPointer<HelpWindow> window_;
};

// Restores a minimised window and makes it the active one.
void BringWindowToFront(QWidget& window);

}  // namespace sonalto::ui
