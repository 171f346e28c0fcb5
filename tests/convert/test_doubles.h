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

#include "convert/batch_list.h"
#include "convert/progress.h"

namespace sonalto::testing {

// A folder of its own under the system's temporary folder, removed with everything in it.
class ScopedFolder {
  public:
    ScopedFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sonalto-convert-XXXXXX");
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScopedFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScopedFolder(const ScopedFolder&) = delete;
    ScopedFolder& operator=(const ScopedFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file name in a folder, recursively, relative to it.
inline std::vector<std::string> ListFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        if (!item.is_directory()) {
            names.push_back(std::filesystem::relative(item.path(), folder).string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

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
        entry.format = format;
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

}  // namespace sonalto::testing
