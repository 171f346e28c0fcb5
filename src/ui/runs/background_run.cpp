/*
 * Pairs a worker thread with a timer. Both the tick and the end of the thread are handled on this
 * object's thread, so deliveries do not overlap. An object is meant for one start().
 */
#include "ui/runs/background_run.h"

namespace sonalto::ui {

BackgroundRun::BackgroundRun(std::function<void()> work, std::function<void()> deliver,
                             QObject* parent)
    : QObject(parent), work_(std::move(work)), deliver_(std::move(deliver)) {
    ticker_.setInterval(kTickMs);
    connect(&ticker_, &QTimer::timeout, this, &BackgroundRun::tick);
}

BackgroundRun::~BackgroundRun() {
    if (thread_ != nullptr) {
        // A QThread must not be destroyed while running. This only waits; it does not ask the work
        // to stop.
        thread_->wait();
        delete thread_;
    }
}

void BackgroundRun::start() {
    thread_ = QThread::create(work_);
    connect(thread_, &QThread::finished, this, [this] {
        ticker_.stop();
        done_ = true;
        deliver_();
        emit finished();
    });
    ticker_.start();
    thread_->start();
}

void BackgroundRun::wait() {
    if (thread_ != nullptr) thread_->wait();
}

void BackgroundRun::tick() {
    // Keeps a late tick from delivering again after the last delivery.
    if (!done_) deliver_();
}

}  // namespace sonalto::ui
