#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sonalto::test {

namespace fs = std::filesystem;

// A folder under the system temporary folder, removed with everything in it.
class ScopedTempDir {
  public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

struct CliResult {
    int exitCode = -1;  // the exit status, or minus the signal that killed the process
    std::string out;
    std::string err;
};

// One run of the real command-line binary. HOME and XDG_CONFIG_HOME point into `home`, so the
// user's own settings are never read or written. Standard error is a pipe, or with
// `stderrTerminal` a pseudo-terminal.
class CliProcess {
  public:
    CliProcess(const std::vector<std::string>& args, const fs::path& home,
               bool stderrTerminal = false, const fs::path& workingDir = {});
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    void Signal(int signal);
    // Reads both streams to their end and waits for the exit.
    CliResult Wait();

  private:
    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
};

// Runs in `workingDir` when one is given.
CliResult RunCli(const std::vector<std::string>& args, const fs::path& home,
                 const fs::path& workingDir = {});

fs::path Fixture(const std::string& name);

// A 16-bit PCM WAV file of pseudo-random noise (noise keeps the encoder busy, unlike silence).
void WriteNoiseWav(const fs::path& file, uint32_t sampleRate, uint16_t channels, double seconds);

// Standard output of a shell command.
std::string CommandOutput(const std::string& command);

// The value ffprobe reports for one entry ("format=format_name", "stream=sample_rate").
std::string Ffprobe(const fs::path& file, const std::string& entry);

// Names of the entries of a folder, sorted.
std::vector<std::string> FolderEntries(const fs::path& folder);

std::string ReadFile(const fs::path& file);
void WriteFile(const fs::path& file, const std::string& bytes);

}  // namespace sonalto::test
