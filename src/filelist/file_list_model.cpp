/*
 * Keeps the list's rows in display order in one vector, together with a hash map from each
 * normalized path to its row index. Adding a row appends to both. Removing or sorting rows shifts
 * positions, so those operations end by rebuilding the map from the vector. The batch driver's
 * setters change fields inside an existing row and leave paths and order alone, so they need no
 * rebuild.
 */
#include "filelist/file_list_model.h"

#include <algorithm>
#include <utility>

#include "base/file_queries.h"
#include "filelist/list_paths.h"

namespace sonalto {

FileListModel::FileListModel(ProbeFunction probe) : probe_(std::move(probe)) {
    sortKinds_.fill(SortKind::Text);
    sortKinds_[COLUMN_LENGTH] = SortKind::MinutesSeconds;
    sortKinds_[COLUMN_BIT_RATE] = SortKind::Number;
    sortKinds_[COLUMN_FREQUENCY] = SortKind::Number;
}

ProbeResult FileListModel::ProbeFile(const std::string& path) {
    std::string normal = NormalListPath(path);
    if (normal.empty()) return ProbeResult::Unreadable;
    // Checked before probing, so a file already listed is never opened again.
    if (rowOfPath_.contains(normal)) return ProbeResult::AlreadyListed;
    // An empty probe function counts as an unreadable file rather than being called, which would
    // throw.
    std::optional<FileEntry> probed = probe_ ? probe_(normal).entry : std::nullopt;
    if (!probed) return ProbeResult::Unreadable;
    // The normalized path replaces whatever path the probe stored, since it is the key the
    // duplicate test above used.
    probed->sourcePath = std::move(normal);
    probed->targetPath.clear();
    return InsertEntryRow(std::move(*probed)) < 0 ? ProbeResult::AlreadyListed : ProbeResult::Added;
}

int FileListModel::InsertEntryRow(FileEntry entry) {
    entry.sourcePath = NormalListPath(entry.sourcePath);
    if (rowOfPath_.contains(entry.sourcePath)) return -1;
    // Replaced before the texts are made, so the length and frequency columns use the same rate
    // the entry keeps.
    if (entry.sampleRate == 0) entry.sampleRate = 1;

    Row row;
    row.texts[COLUMN_NAME] = FileNameOf(entry.sourcePath);
    row.texts[COLUMN_LENGTH] = LengthText(entry.totalSamples, entry.sampleRate);
    row.texts[COLUMN_BIT_RATE] = BitRateText(entry.bitRate);
    row.texts[COLUMN_FREQUENCY] = FrequencyText(entry.sampleRate);
    row.texts[COLUMN_CHANNELS] = ChannelText(entry.format, entry.channels);
    row.entry = std::make_unique<FileEntry>(std::move(entry));

    const int index = rowCount();
    // The index entry must come first: push_back moves the row away and leaves row.entry null. The
    // index was taken before the append, so it equals the new row's position.
    rowOfPath_.emplace(row.entry->sourcePath, index);
    rows_.push_back(std::move(row));
    return index;
}

int FileListModel::FindRow(const std::string& path) const {
    const auto found = rowOfPath_.find(NormalListPath(path));
    return found == rowOfPath_.end() ? -1 : found->second;
}

std::unordered_set<std::string> FileListModel::ListedPaths() const {
    std::unordered_set<std::string> paths;
    paths.reserve(rowOfPath_.size());
    for (const auto& [path, row] : rowOfPath_) paths.insert(path);
    return paths;
}

// Leaves reasons and targetPath as they are. Because it resets outcome, failedPath and loudness, a
// caller that sets those for a finished row must do so after this call. As in the other setters,
// at() throws for a row out of range.
void FileListModel::SetStatus(int row, std::string status) {
    rows_.at(row).texts[COLUMN_STATUS] = std::move(status);
    rows_.at(row).entry->outcome.reset();
    rows_.at(row).entry->failedPath.clear();
    rows_.at(row).entry->loudness.reset();
}

void FileListModel::SetOutcome(int row, FileOutcome outcome, std::string failedPath) {
    rows_.at(row).entry->outcome = outcome;
    rows_.at(row).entry->failedPath = std::move(failedPath);
}

void FileListModel::SetTargetPath(int row, std::string targetPath) {
    rows_.at(row).entry->targetPath = std::move(targetPath);
}

void FileListModel::SetReason(int row, std::vector<Reason> reasons) {
    rows_.at(row).entry->reasons = std::move(reasons);
}

void FileListModel::SetLoudness(int row, std::optional<double> lufs) {
    rows_.at(row).entry->loudness = lufs;
}

void FileListModel::RemoveRow(int row) {
    RemoveRows({row});
}

void FileListModel::RemoveRows(std::vector<int> rows) {
    // With six rows, {4, 1, 4, 9} loses 9 here, is sorted and stripped of the repeat to {1, 4},
    // and then row 4 is erased before row 1.
    std::erase_if(rows, [this](int row) { return row < 0 || row >= rowCount(); });
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the back, so the indices still to remove stay valid.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) rows_.erase(rows_.begin() + *it);
    RebuildIndex();
}

void FileListModel::RemoveAllRows() {
    rows_.clear();
    rowOfPath_.clear();
}

void FileListModel::SortByColumn(int column) {
    if (column < 0 || column >= kListColumnCount) return;
    // The initial sortColumn_ of -1 matches no valid column, so the first sort ascends.
    sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
    sortColumn_ = column;

    const SortKind kind = sortKinds_[column];
    const bool ascending = sortAscending_;
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
        const int order = CompareTexts(kind, a.texts[column], b.texts[column]);
        // Descending tests for order > 0 instead of negating the ascending result; negation would
        // call equal texts "before" each other, which breaks the strict ordering std::stable_sort
        // requires.
        return ascending ? order < 0 : order > 0;
    });
    RebuildIndex();
}

void FileListModel::SetColumnSortKind(int column, SortKind kind) {
    if (column >= 0 && column < kListColumnCount) sortKinds_[column] = kind;
}

SortKind FileListModel::columnSortKind(int column) const {
    return column >= 0 && column < kListColumnCount ? sortKinds_[column] : SortKind::Text;
}

// Walks the whole list, so RemoveRows calls it once after all erasures and not per row.
void FileListModel::RebuildIndex() {
    rowOfPath_.clear();
    rowOfPath_.reserve(rows_.size());
    for (int i = 0; i < rowCount(); ++i) rowOfPath_.emplace(rows_[i].entry->sourcePath, i);
}

}  // namespace sonalto
