#include "convert/target_commit.h"

#include <cerrno>

#include "base/system_message.h"

namespace sonalto {

bool CommitTarget(TempTarget& target, const std::string& sourcePath, bool replaceExisting,
                  std::string& failure) {
    errno = 0;
    if (target.Commit(sourcePath, replaceExisting)) return true;
    const int code = errno;
    failure = code == 0 ? "the target is the source itself"
                        : "cannot put the target in place: " + SystemMessage(code);
    return false;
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

void TargetCommits::Add(std::unique_ptr<TempTarget> target, std::string sourcePath,
                        bool replaceExisting, Done done) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return inHand_ < maxWaiting_; });
    waiting_.push_back(
        Pending{std::move(target), std::move(sourcePath), replaceExisting, std::move(done)});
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
        std::string failure;
        const bool committed =
            CommitTarget(*next.target, next.sourcePath, next.replaceExisting, failure);
        next.target.reset();  // a failed commit's temporary file goes before the file is reported
        next.done(committed, failure);
        hold.lock();
        --inHand_;
        changed_.notify_all();
    }
}

}  // namespace sonalto
