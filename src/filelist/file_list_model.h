#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "filelist/file_entry.h"
#include "filelist/file_probe.h"
#include "filelist/row_texts.h"
#include "filelist/sort_compare.h"

namespace sonalto {

// Reads a file's properties for a new row; no entry (and, where known, the reason) when the file
// cannot be read.
using ProbeFunction = std::function<Probed(const std::string& path)>;

enum class ProbeResult {
    Added,          // a new row at the end
    AlreadyListed,  // the path is in the list; nothing added (not a failure)
    Unreadable,     // the file cannot be read; the caller reports it
};

// The rows of the file list, independent of any widget: each row's entry and its six column
// texts, in display order. Every path is in the list at most once; a path index keeps that test
// cheap however long the list grows. Rows are not kept sorted: a row added after a sort is
// appended at the end.
class FileListModel {
  public:
    FileListModel() : FileListModel(ProbeAudioFileWithReason) {}
    // `probe` replaces the decoders, for lists fed from elsewhere.
    explicit FileListModel(ProbeFunction probe);

    // Makes the path absolute and normal, skips it when listed, probes it, and appends its row.
    ProbeResult ProbeFile(const std::string& path);
    // Appends a row for an entry whose sourcePath is made absolute and normal; a sample rate of
    // 0 becomes 1. Returns the new row's index, or -1 when the path is already listed.
    int InsertEntryRow(FileEntry entry);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    const FileEntry& entry(int row) const { return *rows_.at(row).entry; }
    const std::string& text(int row, int column) const { return rows_.at(row).texts.at(column); }
    // -1 when the path (made absolute and normal) is not listed.
    int FindRow(const std::string& path) const;
    // Every listed path, absolute and normal.
    std::unordered_set<std::string> ListedPaths() const;
    // What reads a file's properties for a new row.
    const ProbeFunction& probe() const { return probe_; }

    // What the batch driver writes back into a row. A status text alone ("Converting...")
    // clears the outcome; SetOutcome sets it, with the path its status names.
    void SetStatus(int row, std::string status);
    void SetOutcome(int row, FileOutcome outcome, std::string failedPath);
    void SetTargetPath(int row, std::string targetPath);
    // Why the row's last conversion failed; empty after a success.
    void SetReason(int row, std::vector<Reason> reasons);
    void SetLoudness(int row, std::optional<double> lufs);

    void RemoveRow(int row);
    // Rows given by their current indices, in any order; repeats and out-of-range ones ignored.
    void RemoveRows(std::vector<int> rows);
    void RemoveAllRows();

    // Sorts by the column: ascending on a new column, reversed on a second click on the same one.
    // Equal texts keep their order. A column outside 0..5 does nothing.
    void SortByColumn(int column);
    int sortColumn() const { return sortColumn_; }  // -1 before the first sort
    bool sortAscending() const { return sortAscending_; }
    // Length orders by minutes and seconds, bit rate and frequency by number, the rest as text.
    void SetColumnSortKind(int column, SortKind kind);
    SortKind columnSortKind(int column) const;

  private:
    struct Row {
        std::unique_ptr<FileEntry> entry;
        std::array<std::string, kListColumnCount> texts;
    };

    void RebuildIndex();

    ProbeFunction probe_;
    std::vector<Row> rows_;
    std::unordered_map<std::string, int> rowOfPath_;  // sourcePath -> row index
    std::array<SortKind, kListColumnCount> sortKinds_;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
};

}  // namespace sonalto
