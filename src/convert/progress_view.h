#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/format_code.h"

namespace sonalto {

// A file in hand, as the upper progress line names it.
struct FileInHand {
    std::string name;
    int32_t percent = 0;
};

// The two lines and two bars of a batch's progress display, computed from the numbers the
// engine reports. The upper line and bar follow the current file, the lower ones the position in
// the batch: while file n of N converts the lower bar stands at n of N. The upper text changes
// only when the whole percentage grows and its bar only when its position in pixels grows, so a
// file costs at most 100 text updates and one bar update per pixel however long it is. Both
// front ends draw from this, the window in pixels, the terminal in character cells.
class BatchProgressView {
  public:
    // `fileBarWidth` is the upper bar's width in pixels (or cells): its range is 0..width.
    BatchProgressView(FormatCode target, int32_t fileCount, int32_t fileBarWidth);

    // File `number` (1-based) begins: lower line and bar at number of N, upper line at 0%.
    void FileBegun(int32_t number, std::string displayName);
    // The file has `samplesDone` of `totalSamples` read (0 or an unknown total still works).
    // True when a text or a bar moved.
    bool SamplesDone(uint64_t samplesDone, uint64_t totalSamples);
    // The file converted: 100% and a full bar unless it already shows 100%. True when that
    // changed anything.
    bool FileCompleted();

    const std::string& fileText() const { return fileText_; }
    int32_t fileBarPosition() const { return filePosition_; }
    int32_t fileBarRange() const { return fileBarWidth_; }
    const std::string& batchText() const { return batchText_; }
    int32_t batchBarPosition() const { return batchPosition_; }
    int32_t batchBarRange() const { return fileCount_; }
    // What the texts say, for a front end that words them itself.
    std::vector<FileInHand> filesInHand() const;
    int32_t batchNumber() const { return batchNumber_; }
    FormatCode target() const { return target_; }

  private:
    FormatCode target_;
    int32_t fileCount_;
    int32_t fileBarWidth_;
    std::string displayName_;
    std::string fileText_;
    std::string batchText_;
    int32_t filePercent_ = 0;
    int32_t filePosition_ = 0;
    int32_t batchPosition_ = 0;
    int32_t batchNumber_ = 0;
};

// The same display while several files convert at once. The lower line and bar follow the rule
// of one job: a step as each file begins ("Converting 5 of 8..." once the fifth has begun). The
// upper line names the files in hand, in batch order, with one percentage, and its bar stands at
// the same figure: the audio read of those files together, so eight long files at a quarter
// each show 25%, however many names fit on the line.
class ParallelProgressView {
  public:
    ParallelProgressView(FormatCode target, int32_t fileCount, int32_t fileBarWidth);

    void FileBegun(int32_t index, std::string displayName);
    // True when a text or a bar moved.
    bool SamplesDone(int32_t index, uint64_t samplesDone, uint64_t totalSamples);
    void FileFinished(int32_t index);

    const std::string& fileText() const { return fileText_; }
    int32_t fileBarPosition() const { return filePosition_; }
    int32_t fileBarRange() const { return fileBarWidth_; }
    const std::string& batchText() const { return batchText_; }
    int32_t batchBarPosition() const { return std::min(begun_, fileCount_); }
    int32_t batchBarRange() const { return fileCount_; }
    // What the texts say, for a front end that words them itself.
    std::vector<FileInHand> filesInHand() const;
    int32_t batchNumber() const { return std::min(begun_, fileCount_); }
    FormatCode target() const { return target_; }

  private:
    struct InProgress {
        int32_t index = 0;
        std::string name;
        uint64_t done = 0;
        uint64_t total = 0;  // 0 until the first report
    };
    void Compose();
    std::string names_;    // of the files in hand, joined by ", "
    int32_t percent_ = 0;  // of their audio together

    FormatCode target_;
    int32_t fileCount_;
    int32_t fileBarWidth_;
    int32_t begun_ = 0;
    std::vector<InProgress> inProgress_;  // in batch order
    std::string fileText_;
    std::string batchText_;
    int32_t filePosition_ = 0;
};

// Upper progress line: "Converting <name>...<percent>%".
std::string FileProgressText(const std::string& displayName, int32_t percent);
// The name the lower line gives a target format: "OGG", "MP3", "WAV".
std::string_view TargetDisplayName(FormatCode target);
// Lower progress line: "Converting <n> of <total> file(s) to OGG..." (or MP3, WAV).
std::string BatchProgressText(int32_t number, int32_t total, FormatCode target);

}  // namespace sonalto
