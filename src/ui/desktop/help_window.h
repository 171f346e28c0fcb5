#pragma once

#include <QPointer>
#include <QString>
#include <QTextBrowser>

namespace sonalto::ui {

// The window titled "Sonalto Help" that shows the program's help pages, with links between them;
// a link to the web or a mail opens in the desktop's program.
class HelpWindow : public QTextBrowser {
    Q_OBJECT

  public:
    static constexpr char kTitle[] = "Sonalto Help";

    // Shows the contents page of `helpFolder`, or says where the pages were looked for.
    HelpWindow(const QString& helpFolder, QWidget* parent = nullptr);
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
