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

#include "base/reason.h"
#include "convert/file_monitor.h"
#include "convert/target_placing.h"
#include "convert/temp_target.h"

namespace sonalto {

// How a finished temporary target came to its name.
struct CommitOutcome {
    bool inPlace = false;  // the complete file has its name (`placed`, when not the planned one)
    std::string placed;    // auto rename: the name another run left free, when not the planned
    std::string kept;      // skip: the file another run put at the target meanwhile, kept
    Reason warning;        // in place, but its folder could not be flushed to disk
    Reason failure;        // why it is not in place (not set when kept)
};

// Flushes a complete temporary target to disk and moves it onto `targetPath` as `placing`
// says (TempTarget::Commit), and says what came of it in the user's terms.
CommitOutcome CommitTarget(TempTarget& target, const std::string& targetPath,
                           const std::string& sourcePath, Placing placing);

// Tells `monitor` what a commit came to; true when the file is in place.
bool ReportCommit(const CommitOutcome& outcome, FileMonitor& monitor);

// The commits of a batch's finished files, done on threads of their own (as many at once as
// there are workers, so that the flushes overlap one another as they would on the workers), so
// that the worker that wrote a file goes on with the next file while the disk catches up. Each
// commit's outcome goes to the function handed over with it, called on the thread that did it;
// only then does the file count as converted.
class TargetCommits {
  public:
    using Done = std::function<void(const CommitOutcome& outcome)>;

    // At most `maxWaiting` commits are in hand at once; Add blocks beyond that, so a disk slower
    // than the conversions holds the workers back instead of piling up open files.
    explicit TargetCommits(std::size_t maxWaiting);
    // Finishes every commit handed over.
    ~TargetCommits();
    TargetCommits(const TargetCommits&) = delete;
    TargetCommits& operator=(const TargetCommits&) = delete;

    void Add(std::unique_ptr<TempTarget> target, std::string targetPath, std::string sourcePath,
             Placing placing, Done done);

  private:
    struct Pending {
        std::unique_ptr<TempTarget> target;
        std::string targetPath;
        std::string sourcePath;
        Placing placing = Placing::NextFreeName;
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
