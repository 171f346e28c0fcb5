#include "filelist/file_loader.h"

#include "filelist/folder_search.h"
#include "filelist/product_contact.h"

namespace sonalto {
namespace {

// The first failed paths, one per line, then one "<more files>..." line for all the rest.
class FailureReport {
  public:
    void Add(const std::string& path) {
        ++count_;
        if (count_ <= kMaxReportedFailures) {
            text_ += path;
            text_ += '\n';
        } else if (count_ == kMaxReportedFailures + 1) {
            text_ += "<more files>...\n";
        }
    }
    int count() const { return count_; }
    const std::string& text() const { return text_; }

  private:
    int count_ = 0;
    std::string text_;
};

void ShowSearching(AddProgress* progress) {
    if (!progress) return;
    progress->SetText(kSearchingFilesText);
    progress->DispatchPendingMessages();
}

}  // namespace

std::string LoadFailureMessage(const std::string& report) {
    if (report.empty()) return {};
    return "Failed to load the following files.\n\n" + report + "\nTo get help, please contact <" +
           kSupportAddress + ">.";
}

LoadResult LoadFiles(FileListModel& list, const std::vector<std::string>& paths,
                     AddProgress* progress) {
    LoadResult result;
    FailureReport failures;
    const int total = static_cast<int>(paths.size());
    if (progress) {
        progress->SetBarRange(total);
        progress->DispatchPendingMessages();
    }
    for (int index = 0; index < total; ++index) {
        if (progress) {
            progress->SetText("Adding file " + std::to_string(index + 1) + " of " +
                              std::to_string(total) + "...");
            progress->StepBar();
        }
        switch (list.ProbeFile(paths[index])) {
            case ProbeResult::Added:
                ++result.added;
                break;
            case ProbeResult::AlreadyListed:
                break;
            case ProbeResult::Unreadable:
                failures.Add(paths[index]);
                break;
        }
        if (progress) {
            progress->DispatchPendingMessages();
            // Checked after the file, so the file in hand is always finished.
            if (progress->cancelled() && index + 1 < total) {
                result.cancelled = true;
                break;
            }
        }
    }
    result.failed = failures.count();
    result.failureMessage = LoadFailureMessage(failures.text());
    return result;
}

LoadResult AddFolderContents(FileListModel& list, const std::string& folder,
                             AddProgress* progress) {
    ShowSearching(progress);
    std::vector<std::string> paths;
    SearchFolder(paths, folder);
    return LoadFiles(list, paths, progress);
}

LoadResult AddDroppedItems(FileListModel& list, const std::vector<std::string>& items,
                           AddProgress* progress) {
    ShowSearching(progress);
    return LoadFiles(list, GatherDroppedItems(items), progress);
}

}  // namespace sonalto
