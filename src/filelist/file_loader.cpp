/*
 * Runs a batch of paths through normalizing, the duplicate test and the probe, and hands each good
 * entry to the observer while collecting failures into one report. Folder and dropped-item loading
 * first gather their paths, then go through the same loop. The loader's own set of listed paths
 * grows with each loaded file, so duplicates are caught without asking the list again.
 */
#include "filelist/file_loader.h"

#include "base/product_addresses.h"
#include "filelist/folder_search.h"
#include "filelist/list_paths.h"

namespace sonalto {
namespace {

// The first failed paths, one per line, each followed by the reason on a line of its own when
// there is one, then one "<more files>..." line for all the rest.
class FailureReport {
  public:
    // With 12 failures, the first ten are written out, the eleventh adds the closing line, and the
    // twelfth only raises the count.
    void Add(const std::string& path, const Reason& reason) {
        ++count_;
        if (count_ <= kMaxReportedFailures) {
            listed_.push_back({path, reason});
            text_ += path;
            text_ += '\n';
            if (!reason.empty()) {
                text_ += "    ";
                text_ += EnglishText(reason);
                text_ += '\n';
            }
        } else if (count_ == kMaxReportedFailures + 1) {
            text_ += "<more files>...\n";
        }
    }
    int count() const { return count_; }
    const std::string& text() const { return text_; }
    std::vector<LoadFailure>& listed() { return listed_; }

  private:
    int count_ = 0;
    std::vector<LoadFailure> listed_;
    std::string text_;
};

}  // namespace

std::string LoadFailureMessage(const std::string& report) {
    if (report.empty()) return {};
    return "Failed to load the following files.\n\n" + report + "\nTo get help, please contact <" +
           kSupportAddress + ">.";
}

std::string AddingFileText(int index, int total) {
    return "Adding file " + std::to_string(index + 1) + " of " + std::to_string(total) + "...";
}

PathTurn TakePathTurn(const std::string& path,
                      const std::function<bool(const std::string& normal)>& isListed,
                      const ProbeFunction& probe) {
    PathTurn turn;
    turn.normal = NormalListPath(path);
    // Returning here leaves no entry and listedBefore false, so failed() is true with an empty
    // reason.
    if (turn.normal.empty() || !probe) return turn;
    turn.listedBefore = isListed(turn.normal);
    if (!turn.listedBefore) turn.probed = probe(turn.normal);
    return turn;
}

// The list is read only during construction, so it must not be changing then; rows others add
// later go unnoticed. The observer and the cancel flag are held by reference and must outlive the
// loader.
FileLoader::FileLoader(const FileListModel& list, LoadObserver& observer, const CancelFlag& cancel)
    : listed_(list.ListedPaths()), probe_(list.probe()), observer_(observer), cancel_(cancel) {}

LoadResult FileLoader::LoadFiles(const std::vector<std::string>& paths) {
    LoadResult result;
    FailureReport failures;
    const int total = static_cast<int>(paths.size());
    observer_.SetBarRange(total);
    for (int index = 0; index < total; ++index) {
        observer_.AddingFile(index, total);
        observer_.StepBar();
        PathTurn turn = TakePathTurn(
            paths[index], [&](const std::string& normal) { return listed_.contains(normal); },
            probe_);
        if (std::optional<FileEntry>& probed = turn.probed.entry) {
            // The normalized path is copied into the entry before the insert below moves it away.
            probed->sourcePath = turn.normal;
            probed->targetPath.clear();
            listed_.insert(std::move(turn.normal));
            observer_.FileLoaded(std::move(*probed));
            ++result.added;
        } else if (turn.failed()) {
            // Reports the path as the caller gave it, since the normalized one may be empty.
            // Failed paths are not added to listed_, so one given twice is probed and reported
            // twice.
            failures.Add(paths[index], turn.probed.failure);
        }
        // Checked after the file, so the file in hand is always finished.
        if (cancel_.requested() && index + 1 < total) {
            result.cancelled = true;
            break;
        }
    }
    result.failed = failures.count();
    result.failureMessage = LoadFailureMessage(failures.text());
    result.listedFailures = std::move(failures.listed());
    return result;
}

LoadResult FileLoader::AddFolderContents(const std::string& folder) {
    observer_.Searching();
    std::vector<std::string> paths;
    // The search does not look at the cancel flag; a cancel made meanwhile takes effect in
    // LoadFiles, after its first file.
    SearchFolder(paths, folder);
    return LoadFiles(paths);
}

LoadResult FileLoader::AddDroppedItems(const std::vector<std::string>& items) {
    observer_.Searching();
    return LoadFiles(GatherDroppedItems(items));
}

}  // namespace sonalto
