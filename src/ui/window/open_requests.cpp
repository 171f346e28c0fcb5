/*
 * Queues paths and hands them to the window's drop handler in one batch. While the window is busy
 * or a modal dialog is up, a single-shot timer repeats the attempt every 250 ms.
 */
#include "ui/window/open_requests.h"

#include <QApplication>
#include <QFile>

#include "ui/window/main_dlg.h"

namespace sonalto::ui {
namespace {

constexpr int kRetryMs = 250;

}  // namespace

OpenRequests::OpenRequests(CMainDlg& window) : QObject(&window), window_(window) {
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &OpenRequests::TryAdd);
}

void OpenRequests::Open(const QStringList& paths) {
    Raise();
    if (paths.isEmpty()) return;
    waiting_.append(paths);
    TryAdd();
}

void OpenRequests::Raise() {
    window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    window_.show();
    window_.raise();
    window_.activateWindow();
}

void OpenRequests::TryAdd() {
    if (waiting_.isEmpty()) return;
    if (window_.busy() || QApplication::activeModalWidget() != nullptr) {
        retry_.start();
        return;
    }
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(waiting_.size()));
    for (const QString& path : waiting_) items.push_back(QFile::encodeName(path).toStdString());
    // Emptied before the call, so a TryAdd that runs while OnDropFiles is still at work cannot add
    // the same paths twice.
    waiting_.clear();
    window_.OnDropFiles(items);
}

}  // namespace sonalto::ui
