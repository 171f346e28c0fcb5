#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/scratch_files.h"
#include "convert/batch_list.h"
#include "convert/progress.h"

namespace sonalto::test {

// Records what the engine shows; cancels when told to, after a given number of dispatches.
class RecordingProgress : public IConvertProgress {
  public:
    void Show() override { ++shown; }
    void Close() override { ++closed; }
    void SetFileText(const std::string& text) override { fileTexts.push_back(text); }
    void SetFileBarRange(int32_t low, int32_t high) override {
        fileBarLow = low;
        fileBarHigh = high;
    }
    void SetFileBarPos(int32_t position) override { filePositions.push_back(position); }
    int32_t FileBarWidth() const override { return barWidth; }
    void SetBatchText(const std::string& text) override { batchTexts.push_back(text); }
    void SetBatchBarRange(int32_t low, int32_t high) override {
        batchLow = low;
        batchHigh = high;
    }
    void SetBatchBarStep(int32_t step) override { batchStep = step; }
    void StepBatchBar() override { batchPos += batchStep; }
    void SetBatchBarPos(int32_t position) override { batchPos = position; }
    void DispatchPendingMessages() override {
        ++dispatches;
        if (cancelAtDispatch > 0 && dispatches >= cancelAtDispatch) isCancelled = true;
    }
    bool cancelled() const override { return isCancelled; }

    int shown = 0, closed = 0, dispatches = 0;
    int cancelAtDispatch = 0;  // 0: never
    bool isCancelled = false;
    int32_t barWidth = 300;
    int32_t fileBarLow = -1, fileBarHigh = -1;
    int32_t batchLow = -1, batchHigh = -1, batchStep = 0, batchPos = 0;
    std::vector<std::string> fileTexts, batchTexts;
    std::vector<int32_t> filePositions;
};

// A list of rows held in memory.
class FakeList : public IBatchList {
  public:
    int32_t RowCount() const override { return static_cast<int32_t>(entries.size()); }
    std::vector<int32_t> SelectedRows() const override { return selected; }
    FileEntry& EntryAt(int32_t row) override { return entries.at(static_cast<std::size_t>(row)); }
    void SetRowStatus(int32_t row, const std::string& text) override {
        statuses[row] = text;
        statusLog.push_back(std::to_string(row) + ":" + text);
    }
    void EnsureRowVisible(int32_t row) override { visible.push_back(row); }
    void BeginBatch() override { ++begun; }
    void EndBatch() override { ++ended; }

    void Add(const std::string& path, int32_t format) {
        FileEntry entry;
        entry.sourcePath = path;
        entry.format = static_cast<FormatCode>(format);
        entries.push_back(entry);
    }

    std::vector<FileEntry> entries;
    std::vector<int32_t> selected;
    std::map<int32_t, std::string> statuses;
    std::vector<std::string> statusLog;
    std::vector<int32_t> visible;
    int begun = 0, ended = 0;
};

class RecordingFileManager : public IFileManager {
  public:
    void ShowFile(const std::string& path) override { shown.push_back(path); }
    std::vector<std::string> shown;
};

}  // namespace sonalto::test
