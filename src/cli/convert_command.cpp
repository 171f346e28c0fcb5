#include "cli/convert_command.h"

#include <cstdio>

#include "base/file_queries.h"
#include "cli/batch_lines.h"
#include "cli/convert_settings.h"
#include "cli/interrupt.h"
#include "cli/terminal_progress.h"
#include "convert/batch.h"
#include "filelist/file_list_model.h"
#include "filelist/folder_search.h"
#include "filelist/list_paths.h"

namespace sonalto::cli {
namespace {

constexpr int kUsageError = 2;

// The files each argument stands for. An argument that gives none is named on standard error
// and counts as a failure unless it is a folder (an empty folder is not an error).
std::vector<std::string> GatherFiles(const std::vector<std::string>& arguments,
                                     TerminalProgress& progress, bool& allUsable) {
    std::vector<std::string> paths;
    for (const std::string& argument : arguments) {
        std::vector<std::string> found = GatherDroppedItems({argument});
        if (found.empty()) {
            const auto status = StatusOf(argument);
            if (!status) {
                progress.PrintNotice("'" + argument + "': no such file or folder");
                allUsable = false;
            } else if (!status->folder) {
                progress.PrintNotice(
                    "'" + argument +
                    "': not an OGG, MP3 or WAV file, a folder, or a shortcut to one");
                allUsable = false;
            }
        }
        paths.insert(paths.end(), std::make_move_iterator(found.begin()),
                     std::make_move_iterator(found.end()));
    }
    return paths;
}

// Probes the files into the batch in order; false when interrupted.
bool LoadBatch(const std::vector<std::string>& paths, BatchLines& batch,
               TerminalProgress& progress) {
    FileListModel list;  // applies the duplicate rule
    const int total = static_cast<int>(paths.size());
    progress.SetBarRange(total);
    for (int index = 0; index < total; ++index) {
        progress.SetText("Adding file " + std::to_string(index + 1) + " of " +
                         std::to_string(total) + "...");
        progress.StepBar();
        switch (list.ProbeFile(paths[index])) {
            case ProbeResult::Added: {
                const FileEntry& entry = list.entry(list.rowCount() - 1);
                batch.AddFile(BatchFile{list.rowCount() - 1, entry.sourcePath, entry.format,
                                        entry.totalSamples});
                break;
            }
            case ProbeResult::Unreadable:
                batch.AddUnreadable(NormalListPath(paths[index]));
                break;
            case ProbeResult::AlreadyListed:
                break;
        }
        if (progress.cancelled()) return false;
    }
    return true;
}

}  // namespace

int RunConvert(const ConvertOptions& options) {
    std::string error;
    const std::optional<AppSettings> settings = ConvertSettings(options, error);
    if (!settings) {
        std::fprintf(stderr, "sonaltix-cli: %s\nTry 'sonaltix-cli --help'.\n", error.c_str());
        return kUsageError;
    }

    TerminalProgress progress(options.quiet);
    bool allUsable = true;
    const std::vector<std::string> paths = GatherFiles(options.paths, progress, allUsable);
    BatchLines batch(progress);
    const bool loaded = LoadBatch(paths, batch, progress);
    progress.Close();
    if (!loaded) {
        progress.PrintNotice("Cancelled");
        return InterruptExitStatus();
    }
    if (batch.empty()) {
        progress.PrintNotice("There aren't files in list.");
        return 1;
    }

    const int jobs = JobsOrCores(options.jobs.value_or(0));
    batch.BeginBatch(*options.targetFormat, jobs);
    RunBatch(*settings, batch.files(), *options.targetFormat, batch, InterruptFlag(),
             DefaultRoutes(), jobs);
    batch.Finish();
    if (InterruptRequested()) return InterruptExitStatus();
    return allUsable && batch.allConverted() ? 0 : 1;
}

}  // namespace sonalto::cli
