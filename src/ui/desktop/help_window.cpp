#include "ui/desktop/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "ui/runs/wait_cursor.h"

namespace sonalto::ui {
namespace {

constexpr char kContentsPage[] = "index.html";

}  // namespace

HelpWindow::HelpWindow(const QString& helpFolder, QWidget* parent) : QTextBrowser(parent) {
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(kTitle));
    setOpenLinks(true);
    setOpenExternalLinks(true);
    setMinimumSize(480, 360);
    document()->setDocumentMargin(18);
    if (!helpFolder.isEmpty()) {
        setSearchPaths({helpFolder});
        setSource(QUrl::fromLocalFile(helpFolder + QString::fromLatin1(kContentsPage)));
    } else {
        setHtml(
            tr("<h2>The help pages were not found</h2>"
               "<p>They belong in the folder <code>help</code> beside the program, or in "
               "<code>share/sonalto/help</code> of the folder it is installed in.</p>"));
    }
}

QString ProgramFolder() {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString FindHelpFolder() {
    const QString program = ProgramFolder();
    for (const QString& folder :
         {program + QStringLiteral("help/"), program + QStringLiteral("../share/sonalto/help/")}) {
        if (QFileInfo::exists(folder + QString::fromLatin1(kContentsPage))) {
            return QDir::cleanPath(folder) + QLatin1Char('/');
        }
    }
    return {};
}

void HelpOpener::OpenHelpFile() {
    if (window_ != nullptr) {
        BringWindowToFront(*window_);
        return;
    }
    const WaitCursor wait;
    window_ = new HelpWindow(folder_, owner_);
    window_->setWindowIcon(owner_->windowIcon());
    // The size it comes back to from maximised, and keeps where nothing maximises windows.
    window_->resize(860, 640);
    window_->showMaximized();
}

void BringWindowToFront(QWidget& window) {
    if (window.isMinimized()) {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    }
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace sonalto::ui
