/*
 * Builds the settings a command runs with, in layers where a later one overrides an earlier one.
 * ResolveSettings picks a single store, loads it unless the defaults were asked for, and applies
 * the --set and plain options in order. ConvertSettings calls it and then lays the dedicated
 * conversion options on top. A failure at any step returns nothing and leaves a message in
 * `error`, while problems in a settings file that can be read are collected as warnings.
 */
#include "cli/convert_settings.h"

#include <unistd.h>

#include "base/file_queries.h"
#include "base/format_table.h"
#include "cli/plain_options.h"
#include "filelist/list_paths.h"
#include "settings/set_stored_value.h"
#include "settings/settings_file_check.h"

namespace sonalto::cli {
namespace {

// The store reads a missing or unreadable file as empty; a name the user typed must exist.
bool IsReadableFile(const std::string& path) {
    return IsRegularFile(path) && ::access(path.c_str(), R_OK) == 0;
}

// Passes the value through the store's own parsing and puts the argument as typed in front of the
// reason, so the message names what the user wrote.
bool Set(AppSettings& settings, std::string_view name, const std::string& value,
         const std::string& option, std::string& error) {
    std::string reason;
    if (SetStoredValue(settings, name, value, &reason)) return true;
    error = "'" + option + "': " + reason;
    return false;
}

}  // namespace

std::string SettingsOrigin(const SettingsSource& source) {
    // A settings file wins over the defaults flag, the same precedence ResolveSettings uses.
    if (source.settingsFile) return "the settings file " + *source.settingsFile;
    if (source.defaults) return "the defaults";
    return "the window's settings (" + AppSettings::UserStoreFile().string() + ")";
}

std::optional<AppSettings> ResolveSettings(const SettingsSource& source,
                                           std::optional<FormatCode> targetFormat,
                                           std::string& error, std::vector<std::string>& warnings) {
    if (source.settingsFile && !IsReadableFile(*source.settingsFile)) {
        error =
            "cannot read the settings file '" + *source.settingsFile + "' given to '--settings'";
        return std::nullopt;
    }
    // A FIFO or device in the store's place would block the read (and Ctrl+C with it).
    if (!source.settingsFile && !source.defaults && !AppSettings().StoreFileUsable()) {
        error = "the window's settings file '" + AppSettings::UserStoreFile().string() +
                "' is not a regular file; use '--defaults' or '--settings FILE'";
        return std::nullopt;
    }
    AppSettings settings = source.settingsFile
                               ? AppSettings(std::filesystem::path(*source.settingsFile))
                               : AppSettings();
    // With the defaults neither branch runs, so the object keeps the values it was constructed
    // with.
    if (source.settingsFile) {
        settings.Load();
        for (const std::string& warning : SettingsFileWarnings(*source.settingsFile, settings)) {
            warnings.push_back("settings file '" + *source.settingsFile + "': " + warning);
        }
    } else if (!source.defaults) {
        settings.Load();
    }

    // One object serves the whole loop, so it carries over from one plain option to the next.
    PlainTagChoice tagChoice;
    for (const SettingWord& word : source.words) {
        // Words are applied in order, so of two --set words for the same name the later one
        // stands.
        if (word.option == "--set") {
            if (!Set(settings, word.name, word.value, "--set " + word.name + "=" + word.value,
                     error)) {
                return std::nullopt;
            }
        } else if (!targetFormat ||
                   !ApplyPlainOption(settings, *targetFormat, word, tagChoice, error)) {
            if (!targetFormat)
                error = "'" + word.option + "' needs '--to " + TargetWords("|") + "'";
            return std::nullopt;
        }
    }
    return settings;
}

std::optional<AppSettings> ConvertSettings(const ConvertOptions& options, std::string& error,
                                           std::vector<std::string>& warnings) {
    // Everything below runs after the --set words and overrides them: --set CreateDirs=1 together
    // with --mirror ends as 0.
    std::optional<AppSettings> settings =
        ResolveSettings(options.settings, options.targetFormat, error, warnings);
    if (!settings) return std::nullopt;
    if (options.outputFolder) {
        // Absolute, so the targets printed and the folders created do not depend on where a
        // later step happens to run.
        if (!Set(*settings, "DestSpecifiedFolder", NormalListPath(*options.outputFolder),
                 "--out " + *options.outputFolder, error)) {
            return std::nullopt;
        }
        // The folder alone is not enough; this field selects it, and RunConvert also tests it
        // before copying companions.
        settings->DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    }
    if (options.namePattern && !Set(*settings, "NamePattern", *options.namePattern,
                                    "--name " + *options.namePattern, error)) {
        return std::nullopt;
    }
    // --mirror gives each file its folder under --out itself, relative to its argument.
    if (options.mirror) settings->CreateDirs = 0;
    // Without the option the choice from the store or from --set stays in force.
    if (options.ifExists) {
        switch (*options.ifExists) {
            case IfExists::Rename:
                settings->TargetExistsOpt = TARGET_EXISTS_RENAME;
                break;
            case IfExists::Overwrite:
            case IfExists::Newer:  // replaces an older target, skips a newer one
                settings->TargetExistsOpt = TARGET_EXISTS_OVERWRITE;
                break;
            case IfExists::Skip:
                settings->TargetExistsOpt = TARGET_EXISTS_SKIP;
                break;
        }
    }
    // These three switches work one way: leaving one out keeps the stored value. `verifyTargets`
    // is optional and carries its own value, so it can set the field either way.
    if (options.allPairs) settings->ConvertAllPairs = 1;
    if (options.noDither) settings->Dither = 0;
    if (options.companions) settings->CopyCompanions = 1;
    if (options.verifyTargets) settings->VerifyTargets = *options.verifyTargets;
    return settings;
}

}  // namespace sonalto::cli
