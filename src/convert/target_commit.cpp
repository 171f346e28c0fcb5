#include "convert/target_commit.h"

#include <cerrno>

#include "base/file_queries.h"
#include "base/path_text.h"
#include "base/system_message.h"

namespace sonalto {

namespace {

// Why a finished file could not take its target's name, in the user's terms.
Reason PlacingFailure(const TempTarget& temp, const std::string& targetPath, int code) {
    if (code == 0) return Reason(ReasonCode::TargetIsSourceItself);
    if (!temp.path().empty() && !temp.StillOurs()) {
        const std::string folder = FolderOf(targetPath);
        if (!IsFolder(folder.empty() ? "." : folder)) return Reason(ReasonCode::OutputFolderGone);
        return Reason(ReasonCode::TemporaryFileReplaced);
    }
    return {ReasonCode::CannotPlaceTarget, SystemMessage(code)};
}

}  // namespace

CommitOutcome CommitTarget(TempTarget& target, const std::string& targetPath,
                           const std::string& sourcePath, Placing placing) {
    CommitOutcome outcome;
    errno = 0;
    const bool committed = target.Commit(sourcePath, placing);
    const int code = errno;
    if (!target.placedPath().empty() && target.placedPath() != targetPath) {
        outcome.placed = target.placedPath();
    }
    if (committed) {
        outcome.inPlace = true;
        return outcome;
    }
    if (target.keptExisting()) {
        outcome.kept = targetPath;
        return outcome;
    }
    // In place and complete, but the folder could not be flushed (a folder that may be written
    // but not read cannot be opened for it): the file is there, only a power cut soon after
    // could still undo the rename.
    if (!target.placedPath().empty()) {
        outcome.inPlace = true;
        outcome.warning = Reason(ReasonCode::FolderNotFlushed, SystemMessage(code));
        return outcome;
    }
    outcome.failure = PlacingFailure(target, targetPath, code);
    return outcome;
}

bool ReportCommit(const CommitOutcome& outcome, FileMonitor& monitor) {
    if (!outcome.placed.empty()) monitor.Placed(outcome.placed);
    if (!outcome.kept.empty()) {
        monitor.KeptExisting(outcome.kept);
        return false;
    }
    if (!outcome.warning.empty()) monitor.Warn(outcome.warning);
    if (!outcome.inPlace) monitor.Failed(outcome.failure);
    return outcome.inPlace;
}

TargetCommits::TargetCommits(std::size_t maxWaiting)
    : maxWaiting_(maxWaiting < 1 ? 1 : maxWaiting) {}

TargetCommits::~TargetCommits() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        closing_ = true;
    }
    changed_.notify_all();
    for (std::thread& committer : committers_) committer.join();
}

void TargetCommits::Add(std::unique_ptr<TempTarget> target, std::string targetPath,
                        std::string sourcePath, Placing placing, Done done) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return inHand_ < maxWaiting_; });
    waiting_.push_back(Pending{std::move(target), std::move(targetPath), std::move(sourcePath),
                               placing, std::move(done)});
    ++inHand_;
    if (idle_ < waiting_.size() && committers_.size() < maxWaiting_) {
        committers_.emplace_back([this] { Run(); });
    }
    hold.unlock();
    changed_.notify_all();
}

void TargetCommits::Run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        ++idle_;
        changed_.wait(hold, [&] { return !waiting_.empty() || closing_; });
        --idle_;
        if (waiting_.empty()) return;  // closing, and nothing left
        Pending next = std::move(waiting_.front());
        waiting_.pop_front();
        hold.unlock();
        const CommitOutcome outcome =
            CommitTarget(*next.target, next.targetPath, next.sourcePath, next.placing);
        next.target.reset();  // a failed commit's temporary file goes before the file is reported
        next.done(outcome);
        hold.lock();
        --inHand_;
        changed_.notify_all();
    }
}

}  // namespace sonalto
