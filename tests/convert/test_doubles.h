#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "convert/batch.h"
#include "convert/file_monitor.h"
#include "convert/status_text.h"
#include "support/scratch_files.h"

namespace sonalto::test {

// Records the progress a conversion reports; cancels once it has been told of a given number of
// chunks.
class RecordingMonitor : public FileMonitor {
  public:
    void Progress(uint64_t samplesDone, uint64_t totalSamples) override {
        reports.emplace_back(samplesDone, totalSamples);
        if (cancelAtReport > 0 && static_cast<int>(reports.size()) >= cancelAtReport) {
            isCancelled = true;
        }
    }
    bool cancelled() const override { return isCancelled; }
    void Failed(const Reason& reason) override { failures.push_back(EnglishText(reason)); }
    void Warn(const Reason& warning) override { warnings.push_back(EnglishText(warning)); }

    int cancelAtReport = 0;  // 0: never
    std::vector<std::string> failures;
    std::vector<std::string> warnings;
    bool isCancelled = false;
    std::vector<std::pair<uint64_t, uint64_t>> reports;  // samples done, total
};

// Records what a batch reports, as the list would show it: "Converting..." when a file begins,
// then its status text; and every event in order.
class RecordingObserver : public BatchObserver {
  public:
    void FileBegun(int32_t index, const BatchFile& file) override {
        statuses[file.row] = kConvertingStatus;
        events.push_back("begun " + std::to_string(index));
    }
    void FileProgress(int32_t index, uint64_t samplesDone, uint64_t) override {
        events.push_back("progress " + std::to_string(index) + " " + std::to_string(samplesDone));
        if (onProgress) onProgress();
    }
    void FileFinished(int32_t index, const BatchFile& file, const FileResult& result) override {
        statuses[file.row] = StatusText(result);
        results[file.row] = result;
        events.push_back("finished " + std::to_string(index) + " " + statuses[file.row]);
    }

    std::function<void()> onProgress;
    std::map<int32_t, std::string> statuses;
    std::map<int32_t, FileResult> results;
    std::vector<std::string> events;
};

}  // namespace sonalto::test
