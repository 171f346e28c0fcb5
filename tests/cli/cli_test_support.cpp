/*
 * Runs the command-line binary for the tests and supplies their input files and checks on the
 * output. RunCli and CliProcess share one path: the arguments get the binary's name in front, the
 * environment is pointed at a scratch home, and ChildProcess starts the child. The other helpers
 * make a noise file, ask ffprobe about a result, or list a folder in a stable order.
 */
#include "cli/cli_test_support.h"

#include <algorithm>

namespace sonalto::test {

namespace {

std::vector<std::string> CliArguments(const std::vector<std::string>& args) {
    std::vector<std::string> argv{SONALTO_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

ProcessOptions CliOptions(const fs::path& home, bool stderrTerminal, const fs::path& workingDir,
                          const std::vector<std::pair<std::string, std::string>>& environment) {
    const fs::path config = home / ".config";
    // Creates `home` too when it does not exist yet, so callers may pass a folder they never made.
    fs::create_directories(config);
    ProcessOptions options{
        {{"HOME", home}, {"XDG_CONFIG_HOME", config}}, workingDir, stderrTerminal};
    // A pseudo-terminal that can move the cursor, whatever TERM the tests run under; a test may
    // name another.
    const bool namesTerm =
        std::any_of(environment.begin(), environment.end(),
                    [](const auto& variable) { return variable.first == "TERM"; });
    // Only the name counts, so a test that passes an empty TERM keeps it empty.
    if (stderrTerminal && !namesTerm) options.environment.emplace_back("TERM", "xterm");
    options.environment.insert(options.environment.end(), environment.begin(), environment.end());
    return options;
}

}  // namespace

// Both helpers finish before the base constructor runs, so the configuration folder exists by the
// time the child is started.
CliProcess::CliProcess(const std::vector<std::string>& args, const fs::path& home,
                       bool stderrTerminal, const fs::path& workingDir,
                       const std::vector<std::pair<std::string, std::string>>& environment)
    : ChildProcess(CliArguments(args), CliOptions(home, stderrTerminal, workingDir, environment)) {}

CliResult RunCli(const std::vector<std::string>& args, const fs::path& home,
                 const fs::path& workingDir) {
    return CliProcess(args, home, false, workingDir).Wait();
}

fs::path Fixture(const std::string& name) {
    return fs::path(SONALTO_FIXTURES) / "cli" / name;
}

namespace {

// Lowest byte first: 44100 is 0xAC44, so two bytes append 44 AC and four append 44 AC 00 00.
// Higher bytes that do not fit are dropped, and `bytes` must be at most 4, the width of the value.
void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

void WriteNoiseWav(const fs::path& file, uint32_t sampleRate, uint16_t channels, double seconds) {
    const auto frames = static_cast<uint32_t>(sampleRate * seconds);
    // Sizes are 32-bit, as in the WAV header: a minute of 44100 Hz stereo gives 2646000 frames and
    // 10584000 bytes.
    const uint32_t dataBytes = frames * channels * 2;
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    PutLittleEndian(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 1, 2);  // PCM
    PutLittleEndian(bytes, channels, 2);
    PutLittleEndian(bytes, sampleRate, 4);
    PutLittleEndian(bytes, sampleRate * channels * 2, 4);
    PutLittleEndian(bytes, channels * 2, 2);
    PutLittleEndian(bytes, 16, 2);
    bytes += "data";
    PutLittleEndian(bytes, dataBytes, 4);
    // A fixed seed makes equal arguments give equal bytes.
    uint32_t state = 12345;
    for (uint32_t i = 0; i < frames * channels; ++i) {
        state = state * 1664525u + 1013904223u;
        // The upper 16 bits divided by 4 stay within 0 to 16383.
        PutLittleEndian(bytes, (state >> 16) / 4, 2);  // quarter scale
    }
    WriteFile(file, bytes);
}

// The exit status is not looked at, so a failed probe shows only as a value that does not match.
// `entry` enters the shell command unquoted and must be a plain section=name text.
std::string Ffprobe(const fs::path& file, const std::string& entry) {
    std::string output = RunCommand("ffprobe -v error -show_entries " + entry +
                                    " -of default=noprint_wrappers=1:nokey=1 " + ShellQuote(file))
                             .out;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order, so tests could not compare lists without this.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace sonalto::test
