#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/manifest.h"
#include "cli/terminal_progress.h"
#include "convert/batch.h"
#include "convert/progress_view.h"

namespace sonalto::cli {

// How each file's line is written.
struct LineStyle {
    bool json = false;          // one JSON object per line
    bool nulSeparated = false;  // NUL instead of newline after each line
    bool verbose = false;       // each file's warnings on standard error
};

// The batch seen from the command line: the files in the order they were gathered, each either a
// file of the batch or a path that could not be read. Each file's outcome is printed as one line
// "<source>\t<status>\t<target>", with "\t<reason>" when it failed, or as a JSON object, as soon
// as it and every file before it are final, in gathered order; files the batch did not reach
// (after an interrupt) print an empty status, as their rows in the window would keep. While the
// batch runs, the progress display shows the files in hand and the position in the batch. The
// batch's workers report from their own threads: every report takes the one lock. A file's
// result is kept only until its line is printed, so a long batch holds little more than its
// files.
class BatchLines final : public BatchObserver {
  public:
    // `manifest`, when given, gets each file's line as it is printed.
    BatchLines(TerminalProgress& output, LineStyle style, ManifestWriter* manifest = nullptr)
        : output_(output), style_(style), manifest_(manifest) {}

    // Room for `count` gathered files, so the lists grow once.
    void Reserve(std::size_t count);
    // `audioSeconds`: the file's length, for the summary and the JSON lines.
    void AddFile(BatchFile file, double audioSeconds);
    // A gathered file that could not be read: it never converts and counts as a failure.
    void AddUnreadable(std::string path, std::string reason);
    // A gathered file a manifest lists as done: its target is kept, as under --if-exists skip.
    void AddKept(std::string path, std::string target);

    // The files of the batch, in order.
    const std::vector<BatchFile>& files() const { return files_; }
    // Call before RunBatch: the progress display's lower line counts the batch's files; with
    // several jobs the upper line names every file in progress.
    void BeginBatch(FormatCode targetFormat, int jobs);
    // Prints whatever has not been printed yet.
    void Finish();
    bool empty() const { return items_.empty(); }
    // After Finish: each source folder with each folder its targets are in (written or kept),
    // in the order first met.
    const std::vector<std::pair<std::string, std::string>>& targetFolders() const {
        return targetFolders_;
    }
    // After Finish: every file converted, or was skipped because its target exists.
    bool allDone() const;
    // After Finish: "Converted 3, skipped 1, failed 0 of 4 files; 0:02:30 of audio in 0:00:09
    // on 2 jobs (16.7x real time)".
    std::string SummaryText(double wallSeconds) const;

    // BatchObserver
    void FileBegun(int32_t index, const BatchFile& file) override;
    void FileProgress(int32_t index, uint64_t samplesDone, uint64_t totalSamples) override;
    void FileFinished(int32_t index, const BatchFile& file, const FileResult& result) override;

  private:
    using Clock = std::chrono::steady_clock;
    struct Item {
        int32_t file = -1;        // index in files_; -1: unreadable
        bool final = false;       // its line may be printed
        bool inManifest = false;  // kept because the manifest lists it, where it stays as it was
        double audioSeconds = 0;
        Clock::time_point begun;
        double seconds = 0;      // taken by the conversion
        double audioInHand = 0;  // seconds of its audio read so far, while it converts
        // Released once the line is printed.
        std::unique_ptr<const FileResult> result;  // nothing: not reached
        std::unique_ptr<const std::string> path;   // unreadable only
    };
    // The printed lines' outcomes, for the summary.
    struct Tally {
        std::size_t converted = 0;
        std::size_t skipped = 0;
        std::size_t failed = 0;
        std::size_t cancelled = 0;
        std::size_t done = 0;  // converted, or skipped because the target exists
        double audioConverted = 0;
    };

    // Prints the items before `end` that are still waiting.
    void PrintUpTo(std::size_t end);
    // Prints the waiting items up to the first that is not final yet.
    void PrintFinal();
    void PrintItem(const Item& item);
    void Count(const Item& item);
    void ShowProgress();

    TerminalProgress& output_;
    LineStyle style_;
    ManifestWriter* manifest_;
    std::vector<BatchFile> files_;
    std::vector<std::size_t> itemOfFile_;
    std::vector<Item> items_;
    mutable std::mutex lock_;
    std::optional<BatchProgressView> view_;         // one job
    std::optional<ParallelProgressView> parallel_;  // several
    std::size_t printed_ = 0;
    int jobs_ = 1;
    Tally tally_;
    std::vector<std::pair<std::string, std::string>> targetFolders_;
    std::set<std::pair<std::string, std::string>> targetFolderSet_;
};

}  // namespace sonalto::cli
