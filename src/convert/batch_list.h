#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filelist/file_entry.h"

namespace sonalto {

// The list side of a batch: the rows' records, their "Status" texts, and the window that owns
// them. Rows are neither added, removed nor re-sorted while a batch runs.
class IBatchList {
  public:
    virtual ~IBatchList() = default;

    virtual int32_t RowCount() const = 0;
    // Selected rows in list order.
    virtual std::vector<int32_t> SelectedRows() const = 0;
    virtual FileEntry& EntryAt(int32_t row) = 0;

    virtual void SetRowStatus(int32_t row, const std::string& text) = 0;
    // Scrolls the list so that the row is fully visible.
    virtual void EnsureRowVisible(int32_t row) = 0;

    // Around the whole batch: the owner shows the wait cursor and disables its window in
    // BeginBatch, and undoes both in EndBatch.
    virtual void BeginBatch() = 0;
    virtual void EndBatch() = 0;
};

// Opens the file manager on a file's folder with the file selected.
class IFileManager {
  public:
    virtual ~IFileManager() = default;
    virtual void ShowFile(const std::string& path) = 0;
};

}  // namespace sonalto
