#include "cli/convert_command.h"

#include <chrono>
#include <cstdio>

#include "cli/batch_lines.h"
#include "cli/convert_settings.h"
#include "cli/gather_sources.h"
#include "cli/interrupt.h"
#include "cli/terminal_progress.h"
#include "convert/batch.h"
#include "filelist/file_list_model.h"
#include "filelist/list_paths.h"

namespace sonalto::cli {
namespace {

constexpr int kUsageError = 2;

// Probes the files into the batch in order; false when interrupted. Adds the files' audio
// length to `audioSeconds`.
bool LoadBatch(const std::vector<GatheredFile>& gathered, BatchLines& batch,
               TerminalProgress& progress, double& audioSeconds) {
    FileListModel list;  // applies the duplicate rule
    const int total = static_cast<int>(gathered.size());
    progress.SetBarRange(total);
    for (int index = 0; index < total; ++index) {
        progress.SetText("Adding file " + std::to_string(index + 1) + " of " +
                         std::to_string(total) + "...");
        progress.StepBar();
        const GatheredFile& file = gathered[index];
        switch (list.ProbeFile(file.path)) {
            case ProbeResult::Added: {
                const FileEntry& entry = list.entry(list.rowCount() - 1);
                const double seconds =
                    entry.sampleRate > 0 ? double(entry.totalSamples) / entry.sampleRate : 0.0;
                audioSeconds += seconds;
                batch.AddFile(BatchFile{list.rowCount() - 1, entry.sourcePath, entry.format,
                                        entry.totalSamples, file.outputSubfolder},
                              seconds);
                break;
            }
            case ProbeResult::Unreadable:
                batch.AddUnreadable(NormalListPath(file.path), ProbeFailureReason(file.path));
                break;
            case ProbeResult::AlreadyListed:
                break;
        }
        if (progress.cancelled()) return false;
    }
    return true;
}

// "left out 3 files ending in .flac, 1 file without an extension".
std::string LeftOutText(const std::map<std::string, std::size_t>& leftOut) {
    std::string text;
    for (const auto& [extension, count] : leftOut) {
        text += text.empty() ? "left out " : ", ";
        text += std::to_string(count) + (count == 1 ? " file " : " files ");
        text += extension.empty() ? "without an extension" : "ending in " + extension;
    }
    return text + " (not OGG, MP3 or WAV)";
}

}  // namespace

int RunConvert(const ConvertOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    std::vector<std::string> warnings;
    const std::optional<AppSettings> settings = ConvertSettings(options, error, warnings);
    for (const std::string& warning : warnings) {
        std::fprintf(stderr, "sonaltix-cli: %s\n", warning.c_str());
    }
    if (!settings) {
        std::fprintf(stderr, "sonaltix-cli: %s\nTry 'sonaltix-cli --help'.\n", error.c_str());
        return kUsageError;
    }

    TerminalProgress progress(options.quiet);
    const GatheredSources gathered =
        GatherSources(options.paths, options.outputFolder, options.mirror);
    for (const std::string& argument : gathered.unusable) {
        progress.PrintNotice("'" + argument + "': " + UnusableReason(argument));
    }
    if (!gathered.leftOut.empty()) progress.PrintNotice(LeftOutText(gathered.leftOut));

    BatchLines batch(progress, LineStyle{options.json, options.nulSeparated, options.verbose});
    double audioSeconds = 0;
    const bool loaded = LoadBatch(gathered.files, batch, progress, audioSeconds);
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
    BatchRules rules;
    rules.replaceOnlyOlder = options.ifExists == IfExists::Newer;
    rules.dryRun = options.dryRun;
    batch.BeginBatch(*options.targetFormat, jobs);
    progress.SetAudioTotal(audioSeconds);
    RunBatch(*settings, batch.files(), *options.targetFormat, batch, InterruptFlag(),
             DefaultRoutes(), jobs, rules);
    batch.Finish();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    progress.PrintNotice(batch.SummaryText(wall) + (options.dryRun ? " (dry run)" : ""));
    if (InterruptRequested()) return InterruptExitStatus();
    return gathered.unusable.empty() && batch.allDone() ? 0 : 1;
}

}  // namespace sonalto::cli
