/*
 * Filters input application-wide while a batch runs, so that the window's child controls go quiet
 * without being disabled. The constructor installs one filter on the application and one on the
 * window, and the destructor removes both. Events pass through eventFilter, which lets Follow
 * react to a minimise or restore, then asks Blocks whether to swallow the event.
 */
#include "ui/runs/batch_window_lock.h"

#include <QCoreApplication>
#include <QEvent>

namespace sonalto::ui {
namespace {

bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Enter:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            return true;
        default:
            return false;
    }
}

}  // namespace

BatchWindowLock::BatchWindowLock(QWidget& window, QWidget* progress, QWidget* stillUsable)
    : window_(window), progress_(progress), stillUsable_(stillUsable) {
    if (progress_ != nullptr) progress_->setWindowModality(Qt::NonModal);
    QCoreApplication::instance()->installEventFilter(this);
    window_.installEventFilter(this);
}

BatchWindowLock::~BatchWindowLock() {
    QCoreApplication::instance()->removeEventFilter(this);
    window_.removeEventFilter(this);
}

bool BatchWindowLock::Blocks(QObject* receiver, const QEvent& event) const {
    if (!IsInput(event.type()) || !receiver->isWidgetType()) return false;
    // isAncestorOf stops at window boundaries, so a dialog parented to the window is not held and
    // its Cancel button keeps working.
    const auto* widget = static_cast<QWidget*>(receiver);
    // The window's own handlers refuse what a batch forbids; its controls are held here.
    if (widget == &window_ || !window_.isAncestorOf(widget)) return false;
    // With no usable control given, or once it has been destroyed, all the window's child controls
    // are held.
    return stillUsable_ == nullptr ||
           (widget != stillUsable_ && !stillUsable_->isAncestorOf(widget));
}

bool BatchWindowLock::eventFilter(QObject* watched, QEvent* event) {
    // Both filters can report the same state change; progressAway_ makes the second call to Follow
    // do nothing.
    if (watched == &window_ && event->type() == QEvent::WindowStateChange) Follow();
    if (Blocks(watched, *event)) return true;
    return QObject::eventFilter(watched, event);
}

void BatchWindowLock::Follow() {
    if (progress_ == nullptr) return;
    // Only a dialog that is on screen is marked as away, so a restore never brings up one that was
    // already hidden.
    if (window_.isMinimized() && !progressAway_ && progress_->isVisible()) {
        progressCorner_ = progress_->pos();
        progressAway_ = true;
        progress_->hide();
    } else if (!window_.isMinimized() && progressAway_) {
        progressAway_ = false;
        progress_->show();
        // Showing centres the dialog over the window; it goes back where the user left it.
        progress_->move(progressCorner_);
        progress_->raise();
        progress_->activateWindow();
    }
}

}  // namespace sonalto::ui
