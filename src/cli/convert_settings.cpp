#include "cli/convert_settings.h"

#include <unistd.h>

#include "base/file_queries.h"
#include "filelist/list_paths.h"
#include "settings/set_stored_value.h"

namespace sonalto::cli {
namespace {

// The store reads a missing or unreadable file as empty; a name the user typed must exist.
bool IsReadableFile(const std::string& path) {
    return IsRegularFile(path) && ::access(path.c_str(), R_OK) == 0;
}

bool Set(AppSettings& settings, std::string_view name, const std::string& value,
         const std::string& option, std::string& error) {
    std::string reason;
    if (SetStoredValue(settings, name, value, &reason)) return true;
    error = "'" + option + "': " + reason;
    return false;
}

}  // namespace

std::optional<AppSettings> ConvertSettings(const ConvertOptions& options, std::string& error) {
    if (options.settingsFile && !IsReadableFile(*options.settingsFile)) {
        error =
            "cannot read the settings file '" + *options.settingsFile + "' given to '--settings'";
        return std::nullopt;
    }
    AppSettings settings = options.settingsFile
                               ? AppSettings(std::filesystem::path(*options.settingsFile))
                               : AppSettings();
    settings.Load();

    for (const auto& [name, value] : options.storedValues) {
        if (!Set(settings, name, value, "--set " + name + "=" + value, error)) return std::nullopt;
    }
    if (options.outputFolder) {
        // Absolute, so the targets printed and the folders created do not depend on where a
        // later step happens to run.
        if (!Set(settings, "DestSpecifiedFolder", NormalListPath(*options.outputFolder),
                 "--out " + *options.outputFolder, error)) {
            return std::nullopt;
        }
        settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    }
    if (options.mirror) settings.CreateDirs = 1;
    if (options.targetExistsOpt) settings.TargetExistsOpt = *options.targetExistsOpt;
    if (options.allPairs) settings.ConvertAllPairs = 1;
    return settings;
}

}  // namespace sonalto::cli
