#include "convert/batch.h"

#include <algorithm>

#include "convert/batch_status.h"
#include "base/file_queries.h"
#include "convert/target_path.h"

namespace sonalto {

namespace {

// A route's success counts only when it left a non-empty file behind.
bool TargetWritten(const std::string& targetPath) {
    uint32_t size = 0;
    return FileSize32(targetPath, size) && size != 0;
}

// Converts one file of the batch; returns false when the batch must stop.
bool ConvertOne(const AppSettings& settings, FileEntry& entry, int32_t row, FormatCode targetFormat,
                IBatchList& list, IConvertProgress& progress, const RouteTable& routes) {
    std::string status;
    if (PrepareTargetPath(settings, entry, targetFormat, status)) {
        RouteFunction route;
        const RouteChoice choice = PickRoute(routes, settings, entry.format, targetFormat, route);
        const int result = choice == RouteChoice::Route
                               ? route(settings, entry.sourcePath, entry.targetPath, progress)
                               : 0;
        if (result == 1 && TargetWritten(entry.targetPath)) {
            list.SetRowStatus(row, FileNameOf(entry.targetPath));
            progress.DispatchPendingMessages();
            return !progress.cancelled();
        }
        status = choice == RouteChoice::Skipped ? SkippedStatus() : kConversionFailureStatus;
    }
    entry.targetPath.clear();
    if (progress.cancelled()) {
        list.SetRowStatus(row, kCancelledStatus);
        return false;
    }
    list.SetRowStatus(row, status);
    return true;
}

void ShowFirstTarget(const std::vector<FileEntry*>& entries, IFileManager& fileManager) {
    for (const FileEntry* entry : entries) {
        if (!entry->targetPath.empty() && FileExists(entry->targetPath) &&
            !IsFolder(entry->targetPath)) {
            fileManager.ShowFile(entry->targetPath);
            return;
        }
    }
}

}  // namespace

void RunBatch(const AppSettings& settings, const std::vector<FileEntry*>& entries,
              const std::vector<int32_t>& rows, FormatCode targetFormat, IBatchList& list,
              IConvertProgress& progress, IFileManager& fileManager, const RouteTable& routes) {
    const auto total = static_cast<int32_t>(std::min(entries.size(), rows.size()));
    list.BeginBatch();
    progress.SetBatchBarRange(0, total);
    progress.SetBatchBarStep(1);
    progress.SetBatchBarPos(0);
    progress.Show();
    progress.DispatchPendingMessages();

    for (int32_t i = 0; i < total; ++i) {
        FileEntry& entry = *entries[i];
        const int32_t row = rows[i];
        list.EnsureRowVisible(row);
        list.SetRowStatus(row, kConvertingStatus);
        progress.SetBatchText(BatchProgressText(i + 1, total, targetFormat));
        progress.StepBatchBar();
        progress.SetFileText(FileProgressText(FileNameOf(entry.sourcePath), 0));
        progress.SetFileBarPos(0);
        if (!ConvertOne(settings, entry, row, targetFormat, list, progress, routes)) break;
    }

    progress.Close();
    if (settings.BrowseOutputFolder) ShowFirstTarget(entries, fileManager);
    list.EndBatch();
}

const char* BatchStartMessage(BatchStart start) {
    switch (start) {
        case BatchStart::NoSelection:
            return "You should select a file at least.";
        case BatchStart::EmptyList:
            return "There aren't files in list.";
        case BatchStart::Started:
            break;
    }
    return "";
}

namespace {

BatchStart RunRows(const AppSettings& settings, FormatCode targetFormat,
                   const std::vector<int32_t>& rows, IBatchList& list, IConvertProgress& progress,
                   IFileManager& fileManager, const RouteTable& routes) {
    std::vector<FileEntry*> entries;
    entries.reserve(rows.size());
    for (int32_t row : rows) entries.push_back(&list.EntryAt(row));
    RunBatch(settings, entries, rows, targetFormat, list, progress, fileManager, routes);
    return BatchStart::Started;
}

}  // namespace

BatchStart ConvertAll(const AppSettings& settings, FormatCode targetFormat, IBatchList& list,
                      IConvertProgress& progress, IFileManager& fileManager,
                      const RouteTable& routes) {
    const int32_t count = list.RowCount();
    if (count <= 0) return BatchStart::EmptyList;
    std::vector<int32_t> rows(static_cast<std::size_t>(count));
    for (int32_t row = 0; row < count; ++row) rows[static_cast<std::size_t>(row)] = row;
    return RunRows(settings, targetFormat, rows, list, progress, fileManager, routes);
}

BatchStart ConvertSelected(const AppSettings& settings, FormatCode targetFormat, IBatchList& list,
                           IConvertProgress& progress, IFileManager& fileManager,
                           const RouteTable& routes) {
    const std::vector<int32_t> rows = list.SelectedRows();
    if (rows.empty()) return BatchStart::NoSelection;
    return RunRows(settings, targetFormat, rows, list, progress, fileManager, routes);
}

}  // namespace sonalto
