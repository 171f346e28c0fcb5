/*
 * Runs a whole conversion from the command line. Settings are resolved first, then paths are
 * gathered, probed into a BatchLines batch, converted, and finally companion files are copied and
 * a summary printed. The batch is the shared state: loading fills it, ConvertBatch reads its
 * files, and the companion copy and exit status are worked out from it. The settings digest links
 * the manifest of earlier runs to this one, so it is computed before the manifest is read or
 * opened. An interrupt is looked at between stages as well as inside loading and conversion, and
 * it decides the exit status.
 */
#include "cli/convert_command.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <unordered_map>

#include "cli/batch_lines.h"
#include "cli/convert_settings.h"
#include "cli/gather_sources.h"
#include "cli/interrupt.h"
#include "cli/manifest.h"
#include "cli/terminal_progress.h"
#include "convert/batch.h"
#include "convert/companion_files.h"
#include "filelist/file_loader.h"
#include "filelist/file_probe.h"
#include "filelist/list_paths.h"

namespace sonalto::cli {
namespace {

// Also returned when the path list cannot be read or the manifest cannot be opened, since both
// stop the run before any file is gathered.
constexpr int kUsageError = 2;

// The paths already in the batch, for the file list's rule that a path is listed once. Kept as
// each path's hash beside its file's index, so a long batch holds no second copy of its paths.
class ListedPaths {
  public:
    // Keeps a reference to the batch's own vector, which must outlive this object. Files are added
    // after construction, so entries are found by index, which stays valid when the vector
    // reallocates.
    explicit ListedPaths(const std::vector<BatchFile>& files) : files_(files) {}

    // Equal hashes do not prove equal paths, so each candidate in the range is compared with the
    // real path.
    bool Contains(const std::string& path) const {
        const auto [first, last] = fileOfHash_.equal_range(std::hash<std::string>{}(path));
        return std::any_of(first, last, [&](const auto& entry) {
            return files_[entry.second].sourcePath == path;
        });
    }
    // The file must already be in the batch, because its path is read from there to be hashed.
    void Add(std::size_t file) {
        fileOfHash_.emplace(std::hash<std::string>{}(files_[file].sourcePath), file);
    }

  private:
    const std::vector<BatchFile>& files_;
    // A multimap, so two different paths that share a hash both stay findable.
    std::unordered_multimap<std::size_t, std::size_t> fileOfHash_;
};

// Probes the files into the batch in order, releasing each gathered path once it is in; false
// when interrupted. Adds the files' audio length to `audioSeconds`.
bool LoadBatch(std::vector<GatheredFile> gathered, BatchLines& batch, TerminalProgress& progress,
               double& audioSeconds, const ManifestIndex* done, const std::string& digest) {
    batch.Reserve(gathered.size());
    ListedPaths listed(batch.files());
    const int total = static_cast<int>(gathered.size());
    progress.SetBarRange(total);
    for (int index = 0; index < total; ++index) {
        progress.SetText(AddingFileText(index, total));
        progress.StepBar();
        GatheredFile& file = gathered[index];
        // A file the manifest already has under this digest is recorded as kept without being
        // probed. It adds nothing to `audioSeconds` and does not enter `listed`.
        if (done != nullptr) {
            const std::string normal = NormalListPath(file.path);
            if (std::optional<std::string> target = done->DoneTarget(normal, digest)) {
                batch.AddKept(normal, std::move(*target));
                // Swapping with a temporary gives the string's storage back at once; clear() would
                // normally keep the capacity.
                std::string().swap(file.path);
                continue;
            }
        }
        PathTurn turn = TakePathTurn(
            file.path, [&](const std::string& normal) { return listed.Contains(normal); },
            ProbeAudioFileWithReason);
        // A turn that brings neither an entry nor a failure adds nothing to the batch.
        if (const std::optional<FileEntry>& entry = turn.probed.entry) {
            // A file that gives no rate counts as 1 Hz, as its row in the list does.
            const uint32_t rate = entry->sampleRate == 0 ? 1 : entry->sampleRate;
            // For example 441000 samples at 44100 Hz add 10 seconds.
            const double seconds = double(entry->totalSamples) / rate;
            audioSeconds += seconds;
            // Taken before AddFile, so it is the index the new file gets: with three files in the
            // batch the row is 3. `listed.Add` below relies on that.
            const auto row = static_cast<int32_t>(batch.files().size());
            batch.AddFile(
                BatchFile{row, std::move(turn.normal), entry->format, entry->totalSamples,
                          std::move(file.outputSubfolder), std::move(file.relativeFolder)},
                seconds);
            listed.Add(static_cast<std::size_t>(row));
        } else if (turn.failed()) {
            // The reason is looked up through `file.path`, so the path may be released only after
            // this.
            batch.AddUnreadable(std::move(turn.normal),
                                ProbeFailureReason(file.path, turn.probed.failure));
        }
        std::string().swap(file.path);
        // Checked after the file has been recorded, so an interrupt takes effect between two
        // files.
        if (progress.cancelled()) return false;
    }
    return true;
}

// "left out 3 files ending in .flac, 1 file without an extension".
std::string LeftOutText(const std::map<std::string, std::size_t>& leftOut) {
    std::string text;
    // The map is sorted, so the empty extension comes first: {"": 1, ".txt": 3} gives "left out 1
    // file without an extension, 3 files ending in .txt" and the closing remark. An empty map
    // would give the remark alone, so the caller tests for that.
    for (const auto& [extension, count] : leftOut) {
        text += text.empty() ? "left out " : ", ";
        text += std::to_string(count) + (count == 1 ? " file " : " files ");
        text += extension.empty() ? "without an extension" : "ending in " + extension;
    }
    return text + " (not a supported audio file)";
}

// Copies the companion files of each source folder into each folder its targets are in; false
// when one could not be copied. Failures are named always, copies with --verbose.
bool CopyCompanionFiles(const AppSettings& settings, const ConvertOptions& options,
                        const BatchLines& batch, TerminalProgress& progress) {
    // Companions follow the rule for existing targets, with renaming as the fallback.
    // ConvertSettings maps --if-exists newer to overwrite, so companions are overwritten in that
    // case too.
    CompanionExists exists = CompanionExists::Rename;
    if (settings.TargetExistsOpt == TARGET_EXISTS_OVERWRITE) exists = CompanionExists::Overwrite;
    if (settings.TargetExistsOpt == TARGET_EXISTS_SKIP) exists = CompanionExists::Skip;
    bool allCopied = true;
    for (const auto& [sourceFolder, targetFolder] : batch.targetFolders()) {
        for (const CompanionCopy& copy : CopyCompanions(
                 sourceFolder, targetFolder, settings.CompanionNames, exists, options.dryRun)) {
            if (copy.outcome == CompanionCopy::Outcome::Failed) {
                // One failure does not end the loop; the remaining copies are still tried.
                allCopied = false;
                progress.PrintNotice(copy.source + ": not copied to " + copy.target + ": " +
                                     copy.reason);
            } else if (options.verbose && copy.outcome == CompanionCopy::Outcome::Copied) {
                progress.PrintNotice(copy.source + ": copied to " + copy.target);
            }
        }
    }
    return allCopied;
}

}  // namespace

int RunConvert(const ConvertOptions& options) {
    // Started before the settings are read, so the time in the summary includes gathering and
    // probing.
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    std::vector<std::string> warnings;
    const std::optional<AppSettings> settings = ConvertSettings(options, error, warnings);
    // Printed before the result is tested, so the user sees them even when a later option makes
    // the command fail.
    for (const std::string& warning : warnings) {
        std::fprintf(stderr, "sonaltix-cli: %s\n", warning.c_str());
    }
    if (!settings) {
        std::fprintf(stderr, "sonaltix-cli: %s\nTry 'sonaltix-cli --help'.\n", error.c_str());
        return kUsageError;
    }

    std::vector<std::string> paths = options.paths;
    if (options.filesFrom) {
        std::optional<std::vector<std::string>> listed =
            ReadPathList(*options.filesFrom, options.nulSeparated, error);
        if (!listed) {
            std::fprintf(stderr, "sonaltix-cli: %s\n", error.c_str());
            return kUsageError;
        }
        paths.insert(paths.end(), listed->begin(), listed->end());
    }
    // `options.targetFormat` must hold a value by the time this runs.
    const std::string digest = SettingsDigest(*settings, *options.targetFormat);
    std::unique_ptr<ManifestWriter> manifest;
    std::optional<ManifestIndex> done;
    if (options.manifest) {
        // Only these two choices can leave an earlier target in place; otherwise `done` stays
        // empty and every file is probed. The index is read before the writer opens the same path.
        if (options.ifExists == IfExists::Skip || options.ifExists == IfExists::Newer) {
            done = ManifestIndex::Read(*options.manifest);
        }
        // A dry run opens no writer, yet still consults the index, so files already done are
        // reported as kept.
        if (!options.dryRun) {
            manifest = ManifestWriter::Open(*options.manifest, digest, error);
            if (!manifest) {
                std::fprintf(stderr, "sonaltix-cli: %s\n", error.c_str());
                return kUsageError;
            }
        }
    }

    TerminalProgress progress(options.quiet);
    GatheredSources gathered =
        GatherSources(paths, options.outputFolder, options.mirror, options.relativeTo);
    for (const std::string& argument : gathered.unusable) {
        progress.PrintNotice("'" + argument + "': " + UnusableReason(argument));
    }
    if (!gathered.leftOut.empty()) progress.PrintNotice(LeftOutText(gathered.leftOut));

    // The batch gets a plain pointer, null without a writer; ownership of the manifest stays in
    // this function.
    BatchLines batch(progress, LineStyle{options.json, options.nulSeparated, options.verbose},
                     manifest.get());
    double audioSeconds = 0;
    const bool loaded = LoadBatch(std::move(gathered.files), batch, progress, audioSeconds,
                                  done ? &*done : nullptr, digest);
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
    // Newer and overwrite share one stored setting, so this flag is what tells them apart during
    // conversion.
    rules.replaceOnlyOlder = options.ifExists == IfExists::Newer;
    rules.dryRun = options.dryRun;
    batch.BeginBatch(*options.targetFormat, jobs);
    progress.SetAudioTotal(audioSeconds);
    ConvertBatch(*settings, batch.files(), *options.targetFormat, batch, InterruptFlag(),
                 DefaultRoutes(), jobs, rules);
    batch.Finish();
    // The order of the tests matters: copying starts only if companions are wanted, the output
    // goes to a specified folder and nothing was interrupted. A copy that is not called for counts
    // as success.
    const bool companionsCopied =
        settings->CopyCompanions == 0 || settings->DestOutputFolderOpt != OUTPUT_SPECIFIED_FOLDER ||
        InterruptRequested() || CopyCompanionFiles(*settings, options, batch, progress);
    // A failed close gives a notice and does not change the exit status.
    if (manifest && !manifest->Close()) {
        progress.PrintNotice("the manifest " + *options.manifest + " could not be written whole");
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    progress.PrintNotice(batch.SummaryText(wall) + (options.dryRun ? " (dry run)" : ""));
    // Comes after the summary, so an interrupted run still reports what it did, and before the 0
    // or 1 below.
    if (InterruptRequested()) return InterruptExitStatus();
    // Files left out of a folder search do not count against success, but an unusable argument
    // does.
    return gathered.unusable.empty() && batch.allDone() && companionsCopied ? 0 : 1;
}

}  // namespace sonalto::cli
