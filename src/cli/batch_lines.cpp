/*
 * Collects the outcomes of a batch that finish in arbitrary order and prints them in the order the
 * files were gathered. The Add methods fill the lists without locking, so they belong before the
 * batch starts; BeginBatch then picks a progress view, and the observer methods record what the
 * workers report. Each finished file triggers PrintFinal, which prints as far as the results reach
 * without a gap, and Finish prints the rest. PrintUpTo, PrintItem, Count and ShowProgress expect
 * the caller to hold the lock, because std::mutex cannot be taken twice by one thread.
 */
#include "cli/batch_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/path_text.h"
#include "cli/json_text.h"
#include "cli/line_field.h"
#include "cli/result_kind.h"
#include "convert/status_text.h"

namespace sonalto::cli {

void BatchLines::Reserve(std::size_t count) {
    files_.reserve(count);
    itemOfFile_.reserve(count);
    items_.reserve(count);
}

void BatchLines::AddFile(BatchFile file, double audioSeconds) {
    // The batch numbers only files_, while items_ also holds unreadable and kept paths. With files
    // A and C around an unreadable B, itemOfFile_ is {0, 2}, so the batch's index 1 leads to item
    // 2. The position is taken before the push, while size() still names it.
    itemOfFile_.push_back(items_.size());
    Item item;
    item.file = static_cast<int32_t>(files_.size());
    item.audioSeconds = audioSeconds;
    items_.push_back(std::move(item));
    files_.push_back(std::move(file));
}

void BatchLines::AddUnreadable(std::string path, std::string reason) {
    Item item;
    item.path = std::make_unique<const std::string>(std::move(path));
    auto result = std::make_unique<FileResult>();
    result->reason = Reason(std::move(reason));
    item.result = std::move(result);
    // Final from the start, yet nothing is printed here: the line waits for a batch file to finish
    // or for Finish.
    item.final = true;
    items_.push_back(std::move(item));
}

void BatchLines::AddKept(std::string path, std::string target) {
    Item item;
    item.path = std::make_unique<const std::string>(std::move(path));
    item.result = std::make_unique<const FileResult>(FileOutcome::TargetExistsSkipped,
                                                     std::string(), std::move(target));
    item.final = true;
    item.inManifest = true;
    items_.push_back(std::move(item));
}

void BatchLines::BeginBatch(FormatCode targetFormat, int jobs) {
    const std::lock_guard<std::mutex> hold(lock_);
    const auto count = static_cast<int32_t>(files_.size());
    jobs_ = jobs;
    // A single file gets the one-file view even with several jobs, while jobs_ keeps the number
    // asked for, which the summary shows.
    if (jobs > 1 && count > 1) {
        parallel_.emplace(targetFormat, count, output_.BarCells());
    } else {
        view_.emplace(targetFormat, count, output_.BarCells());
    }
    output_.Show();
}

void BatchLines::FileBegun(int32_t index, const BatchFile& file) {
    const std::lock_guard<std::mutex> hold(lock_);
    items_[itemOfFile_.at(index)].begun = Clock::now();
    // The one-file view counts from 1, the parallel one from 0.
    if (view_) view_->FileBegun(index + 1, FileNameOf(file.sourcePath));
    if (parallel_) parallel_->FileBegun(index, FileNameOf(file.sourcePath));
    ShowProgress();
}

void BatchLines::FileProgress(int32_t index, uint64_t samplesDone, uint64_t totalSamples) {
    const std::lock_guard<std::mutex> hold(lock_);
    Item& item = items_[itemOfFile_.at(index)];
    // Half of a 200-second file gives 100.0. The cap holds the value at the file's length when
    // more samples arrive than were announced.
    const double read =
        totalSamples == 0
            ? 0.0
            : item.audioSeconds * std::min(1.0, double(samplesDone) / double(totalSamples));
    // The display is given the change, not the total: going from 60 to 100 seconds adds 40.
    output_.AddAudioInHand(read - item.audioInHand);
    item.audioInHand = read;
    const bool moved = view_
                           ? view_->SamplesDone(samplesDone, totalSamples)
                           : parallel_ && parallel_->SamplesDone(index, samplesDone, totalSamples);
    if (moved) ShowProgress();
}

void BatchLines::FileFinished(int32_t index, const BatchFile&, const FileResult& result) {
    const std::lock_guard<std::mutex> hold(lock_);
    Item& item = items_[itemOfFile_.at(index)];
    item.result = std::make_unique<const FileResult>(result);
    item.seconds = std::chrono::duration<double>(Clock::now() - item.begun).count();
    item.final = true;
    // Takes this file's part back out before its whole length is added below, so its audio is not
    // counted twice and a failed file leaves nothing behind.
    output_.AddAudioInHand(-item.audioInHand);
    item.audioInHand = 0;
    if (result.outcome == FileOutcome::Converted) {
        output_.AddAudioDone(item.audioSeconds);
        if (view_ && view_->FileCompleted()) ShowProgress();
    }
    if (parallel_) {
        parallel_->FileFinished(index);
        ShowProgress();
    }
    // A file's line waits until every file before it is final.
    PrintFinal();
}

void BatchLines::Finish() {
    const std::lock_guard<std::mutex> hold(lock_);
    output_.Close();
    // Goes to the end whatever `final` says, so files that were not reached get their line too.
    PrintUpTo(items_.size());
}

bool BatchLines::allDone() const {
    const std::lock_guard<std::mutex> hold(lock_);
    // The count grows as lines are printed, which is why Finish must come first. A list without
    // files gives true.
    return tally_.done == items_.size();
}

namespace {

std::string Clock3(double seconds) {
    // Rounding before the split makes 59.6 seconds 0:01:00; rounding the seconds alone would give
    // 0:00:60.
    const auto whole = static_cast<long long>(std::llround(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
    return text;
}

}  // namespace

std::string BatchLines::SummaryText(double wallSeconds) const {
    const std::lock_guard<std::mutex> hold(lock_);
    const double audio = tally_.audioConverted;
    std::string text = "Converted " + std::to_string(tally_.converted) + ", skipped " +
                       std::to_string(tally_.skipped) + ", failed " + std::to_string(tally_.failed);
    if (tally_.cancelled > 0) text += ", cancelled " + std::to_string(tally_.cancelled);
    text += " of " + std::to_string(items_.size()) + " files; " + Clock3(audio) + " of audio in " +
            Clock3(wallSeconds) + " on " + std::to_string(jobs_) + (jobs_ == 1 ? " job" : " jobs");
    if (wallSeconds > 0 && audio > 0) {
        char speed[32];
        std::snprintf(speed, sizeof speed, " (%.1fx real time)", audio / wallSeconds);
        text += speed;
    }
    return text;
}

void BatchLines::PrintFinal() {
    // With items 0 and 2 final and 1 still running, only item 0 is printed; once 1 finishes, 1 and
    // 2 follow together.
    std::size_t end = printed_;
    while (end < items_.size() && items_[end].final) ++end;
    PrintUpTo(end);
}

void BatchLines::ShowProgress() {
    if (view_) {
        output_.ShowLines(view_->fileText(), view_->fileBarPosition(), view_->fileBarRange(),
                          view_->batchText(), view_->batchBarPosition(), view_->batchBarRange());
    } else if (parallel_) {
        output_.ShowLines(parallel_->fileText(), parallel_->fileBarPosition(),
                          parallel_->fileBarRange(), parallel_->batchText(),
                          parallel_->batchBarPosition(), parallel_->batchBarRange());
    }
}

void BatchLines::PrintUpTo(std::size_t end) {
    for (; printed_ < end && printed_ < items_.size(); ++printed_) {
        Item& item = items_[printed_];
        PrintItem(item);
        Count(item);
        // Released last, because PrintItem and Count both read the result. printed_ only moves
        // forward, so a released item is not printed again.
        item.result.reset();
        item.path.reset();
    }
}

void BatchLines::Count(const Item& item) {
    const ResultKind kind = item.result ? KindOf(*item.result) : ResultKind::Cancelled;
    if (kind == ResultKind::Converted) {
        ++tally_.converted;
        tally_.audioConverted += item.audioSeconds;
    } else if (kind == ResultKind::Skipped) {
        ++tally_.skipped;
    } else if (kind == ResultKind::Cancelled) {
        ++tally_.cancelled;
    } else {
        ++tally_.failed;
    }
    // Kept apart from the kinds above, because a skipped file need not count as done.
    if (item.result && CountsAsDone(*item.result)) ++tally_.done;
}

void BatchLines::PrintItem(const Item& item) {
    const std::string& source = item.file < 0 ? *item.path : files_[item.file].sourcePath;
    // A file that was not reached is recorded as well, with a null result.
    if (manifest_ != nullptr && !item.inManifest) manifest_->Record(source, item.result.get());
    if (item.result && CountsAsDone(*item.result)) {
        const std::string& target = item.result->outcome == FileOutcome::Converted
                                        ? item.result->targetPath
                                        : item.result->failedPath;
        std::pair<std::string, std::string> folders{FolderOf(source), FolderOf(target)};
        // The set finds repeats, while the vector keeps the order in which the pairs were first
        // met.
        if (!target.empty() && targetFolderSet_.insert(folders).second) {
            targetFolders_.push_back(std::move(folders));
        }
    }
    const char end = style_.nulSeparated ? '\0' : '\n';
    if (!item.result) {
        // Not reached: the row keeps an empty status.
        if (style_.json) {
            output_.PrintResultLine(JsonLine(source, nullptr, 0, 0), end);
        } else {
            output_.PrintResultLine(LineField(source) + "\t\t", end);
        }
        return;
    }
    const FileResult& result = *item.result;
    if (style_.verbose) {
        for (const Reason& warning : result.warnings) {
            output_.PrintNotice(source + ": warning: " + EnglishText(warning));
        }
    }
    if (style_.json) {
        output_.PrintResultLine(JsonLine(source, &result, item.audioSeconds, item.seconds), end);
        return;
    }
    std::string line = LineField(source) + "\t" + LineField(StatusText(result)) + "\t" +
                       LineField(ShownTarget(result));
    // Only a failed file has this fourth field.
    if (KindOf(result) == ResultKind::Failed) line += "\t" + LineField(ReasonOf(result));
    output_.PrintResultLine(line, end);
}

}  // namespace sonalto::cli
