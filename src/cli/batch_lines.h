#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/terminal_progress.h"
#include "convert/batch_list.h"
#include "filelist/file_entry.h"

namespace sonalto::cli {

// The batch seen from the command line: the files in the order they were gathered, each either a
// row of the batch or a path that could not be read. Each file's outcome is printed as one line
// "<source>\t<status>\t<target>" as soon as it is final, in gathered order; files the batch did
// not reach (after an interrupt) keep an empty status, as their rows in the window would.
class BatchLines final : public IBatchList {
  public:
    explicit BatchLines(TerminalProgress& output) : output_(output) {}

    void AddRow(FileEntry entry);
    // A gathered file that could not be read: it never converts and counts as a failure.
    void AddUnreadable(std::string path);

    // Prints whatever has not been printed yet.
    void Finish();
    bool empty() const { return items_.empty(); }
    bool allConverted() const { return converted_ == items_.size(); }

    // IBatchList
    int32_t RowCount() const override { return static_cast<int32_t>(rows_.size()); }
    std::vector<int32_t> SelectedRows() const override;
    FileEntry& EntryAt(int32_t row) override { return rows_.at(row).entry; }
    void SetRowStatus(int32_t row, const std::string& text) override;
    void EnsureRowVisible(int32_t) override {}
    void BeginBatch() override {}
    void EndBatch() override {}

  private:
    struct Row {
        FileEntry entry;
        std::string status;
        std::size_t item = 0;  // position in items_
    };
    struct Item {
        int32_t row = -1;  // -1: unreadable
        std::string path;  // unreadable only
    };

    // Prints the items before `end` that are still waiting.
    void PrintUpTo(std::size_t end);
    void PrintItem(const Item& item);

    TerminalProgress& output_;
    std::vector<Row> rows_;
    std::vector<Item> items_;
    std::size_t printed_ = 0;
    std::size_t converted_ = 0;
};

// The command line never opens a file manager.
class NoFileManager final : public IFileManager {
  public:
    void ShowFile(const std::string&) override {}
};

}  // namespace sonalto::cli
