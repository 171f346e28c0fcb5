#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/required_tools.h"
#include "support/run_command.h"
#include "support/scratch_files.h"

namespace sonalto::test {

namespace fs = std::filesystem;

using CliResult = CommandResult;

// One run of the real command-line binary. HOME and XDG_CONFIG_HOME point into `home`, so the
// user's own settings are never read or written. Standard error is a pipe, or with
// `stderrTerminal` a pseudo-terminal. `environment` adds to or replaces the child's variables.
class CliProcess : public ChildProcess {
  public:
    CliProcess(const std::vector<std::string>& args, const fs::path& home,
               bool stderrTerminal = false, const fs::path& workingDir = {},
               const std::vector<std::pair<std::string, std::string>>& environment = {});
};

// Runs in `workingDir` when one is given.
CliResult RunCli(const std::vector<std::string>& args, const fs::path& home,
                 const fs::path& workingDir = {});

fs::path Fixture(const std::string& name);

// A 16-bit PCM WAV file of pseudo-random noise (noise keeps the encoder busy, unlike silence).
void WriteNoiseWav(const fs::path& file, uint32_t sampleRate, uint16_t channels, double seconds);

// The value ffprobe reports for one entry ("format=format_name", "stream=sample_rate").
std::string Ffprobe(const fs::path& file, const std::string& entry);

// Names of the entries of a folder, files and folders, not recursively, sorted.
std::vector<std::string> FolderEntries(const fs::path& folder);

}  // namespace sonalto::test
