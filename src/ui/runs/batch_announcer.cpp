/*
 * Turns a batch's progress signals into launcher updates and a closing notification. Begin() opens
 * the announcement, Progress() updates it and End() closes it. The field percent_ carries that
 * state: -1 means not running, and any other value is the percent last shown. Without a desktop
 * the calls show nothing.
 */
#include "ui/runs/batch_announcer.h"

#include <algorithm>

#include "ui/runs/batch_session.h"
#include "ui/runs/progress_dialogs.h"

namespace sonalto::ui {

QString BatchSummaryText(int converted, int failed) {
    return BatchAnnouncer::tr("Converted %1 files (%2 failed)").arg(converted).arg(failed);
}

BatchAnnouncer::BatchAnnouncer(std::shared_ptr<DesktopSignals> desktop,
                               std::chrono::milliseconds notifyAfter,
                               std::function<bool()> userIsHere, QObject* parent)
    : QObject(parent),
      desktop_(std::move(desktop)),
      notifyAfter_(notifyAfter),
      userIsHere_(std::move(userIsHere)) {}

BatchAnnouncer::~BatchAnnouncer() {
    if (desktop_ && percent_ >= 0) desktop_->ShowLauncherProgress(0.0, false);
}

void BatchAnnouncer::Begin() {
    clock_.start();
    percent_ = 0;
    if (desktop_) desktop_->ShowLauncherProgress(0.0, true);
}

void BatchAnnouncer::Progress(int position, int range) {
    if (!desktop_ || range <= 0 || percent_ < 0) return;
    // Rounds down: 1500 of 4000 gives 37. The multiplication is done in 64 bits because 100 times
    // a large position could overflow an int.
    const int percent = static_cast<int>(100LL * std::clamp(position, 0, range) / range);
    if (percent == percent_) return;
    percent_ = percent;
    desktop_->ShowLauncherProgress(percent / 100.0, true);
}

void BatchAnnouncer::End(int converted, int failed) {
    if (!desktop_ || percent_ < 0) return;
    // Marks the announcement closed, so a second End() does nothing and the destructor does not
    // clear the entry again.
    percent_ = -1;
    desktop_->ShowLauncherProgress(0.0, false);
    if (clock_.elapsed() < notifyAfter_.count()) return;
    // Without a function to ask, the user counts as away and the notification is sent.
    if (userIsHere_ && userIsHere_()) return;
    desktop_->Notify(BatchSummaryText(converted, failed), QString());
}

void AnnounceBatch(BatchSession& session, std::shared_ptr<DesktopSignals> desktop,
                   std::chrono::milliseconds notifyAfter, std::function<bool()> userIsHere) {
    // The session is the parent and deletes the announcer, so nothing else may own this pointer.
    auto* announcer =
        new BatchAnnouncer(std::move(desktop), notifyAfter, std::move(userIsHere), &session);
    QObject::connect(&session, &BatchSession::progressed, announcer, &BatchAnnouncer::Progress);
    // The counts are read when the batch ends, not now. Capturing the session by reference is
    // sound because the announcer, and the connection with it, does not outlive it.
    QObject::connect(&session, &BatchSession::ending, announcer, [announcer, &session] {
        announcer->End(session.converted(), session.failed());
    });
    announcer->Begin();
}

}  // namespace sonalto::ui
