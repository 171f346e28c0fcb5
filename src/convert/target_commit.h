#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "convert/temp_target.h"

namespace sonalto {

// Flushes a complete temporary target to disk and moves it onto its name (TempTarget::Commit).
// False with the reason the user is told when it did not get there.
bool CommitTarget(TempTarget& target, const std::string& sourcePath, bool replaceExisting,
                  std::string& failure);

// The commits of a batch's finished files, done on threads of their own (as many at once as
// there are workers, so that the flushes overlap one another as they would on the workers), so
// that the worker that wrote a file goes on with the next file while the disk catches up. Each
// commit's outcome goes to the function handed over with it, called on the thread that did it;
// only then does the file count as converted.
class TargetCommits {
  public:
    using Done = std::function<void(bool committed, const std::string& failure)>;

    // At most `maxWaiting` commits are in hand at once; Add blocks beyond that, so a disk slower
    // than the conversions holds the workers back instead of piling up open files.
    explicit TargetCommits(std::size_t maxWaiting);
    // Finishes every commit handed over.
    ~TargetCommits();
    TargetCommits(const TargetCommits&) = delete;
    TargetCommits& operator=(const TargetCommits&) = delete;

    void Add(std::unique_ptr<TempTarget> target, std::string sourcePath, bool replaceExisting,
             Done done);

  private:
    struct Pending {
        std::unique_ptr<TempTarget> target;
        std::string sourcePath;
        bool replaceExisting = false;
        Done done;
    };
    void Run();

    const std::size_t maxWaiting_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Pending> waiting_;  // handed over, not yet taken by a committer
    std::size_t inHand_ = 0;       // handed over and not yet reported
    std::size_t idle_ = 0;         // committers waiting for work
    bool closing_ = false;
    std::vector<std::thread> committers_;  // started as commits come, up to maxWaiting
};

}  // namespace sonalto
