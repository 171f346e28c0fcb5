/*
 * Passes the progress and outcome of one batch to the desktop's launcher entry and notifications.
 * AnnounceBatch ties an announcer to a session's signals and calls Begin; Progress and End then
 * act only while percent_ is 0 or more, which marks a running batch. End sets it back to -1, so
 * later reports and the destructor send nothing. Without a desktop object nothing is sent at all.
 */
#include "ui/runs/batch_announcer.h"

#include <algorithm>

#include "ui/runs/batch_session.h"
#include "ui/runs/progress_dialogs.h"

namespace sonalto::ui {

QString BatchSummaryText(int converted, int failed) {
    return BatchAnnouncer::tr("Converted %1 files (%2 failed)").arg(converted).arg(failed);
}

QString BatchSkippedText(int skipped) {
    return BatchAnnouncer::tr("%1 file(s) skipped").arg(skipped);
}

BatchAnnouncer::BatchAnnouncer(std::shared_ptr<DesktopSignals> desktop,
                               std::chrono::milliseconds notifyAfter,
                               std::function<bool()> userIsHere, std::function<void()> openFolder,
                               QObject* parent)
    : QObject(parent),
      desktop_(std::move(desktop)),
      notifyAfter_(notifyAfter),
      userIsHere_(std::move(userIsHere)),
      openFolder_(std::move(openFolder)) {}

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
    // Whole percents, rounded down: position 1 of 3 gives 33, sent as 0.33. The 100LL keeps the
    // product from overflowing an int.
    const int percent = static_cast<int>(100LL * std::clamp(position, 0, range) / range);
    if (percent == percent_) return;
    percent_ = percent;
    desktop_->ShowLauncherProgress(percent / 100.0, true);
}

void BatchAnnouncer::End(int converted, int failed, int skipped) {
    if (!desktop_ || percent_ < 0) return;
    percent_ = -1;
    desktop_->ShowLauncherProgress(0.0, false);
    // Files that did not convert are worth a look however short the batch was.
    if (clock_.elapsed() < notifyAfter_.count() && failed == 0 && skipped == 0) return;
    // An empty userIsHere_ counts as the user being away.
    if (userIsHere_ && userIsHere_()) return;
    desktop_->Notify(BatchSummaryText(converted, failed),
                     skipped > 0 ? BatchSkippedText(skipped) : QString(), openFolder_);
}

void AnnounceBatch(BatchSession& session, std::shared_ptr<DesktopSignals> desktop,
                   std::chrono::milliseconds notifyAfter, std::function<bool()> userIsHere,
                   std::function<void()> openFolder) {
    // Parented to the session, which deletes it, so the pointer need not be kept.
    auto* announcer = new BatchAnnouncer(std::move(desktop), notifyAfter, std::move(userIsHere),
                                         std::move(openFolder), &session);
    QObject::connect(&session, &BatchSession::progressed, announcer, &BatchAnnouncer::Progress);
    QObject::connect(&session, &BatchSession::ending, announcer, [announcer, &session] {
        announcer->End(session.converted(), session.failed(), session.skipped());
    });
    // The clock starts here, so notifyAfter is measured from this call.
    announcer->Begin();
}

}  // namespace sonalto::ui
