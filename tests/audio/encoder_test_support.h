/*
 * Helpers for tests that work with real files and command line tools: a temporary folder, shell
 * quoting and running, reading a file back, a generated tone and a way to skip a test when its
 * tool is absent.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sonalto::test {

// A folder of its own for one test, removed with everything in it afterwards.
class ScopedTempDir {
  public:
    ScopedTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sonalto-XXXXXX").string();
        // mkdtemp writes the unique name into `pattern` itself. If it fails, `path_` stays empty:
        // the destructor removes nothing and File returns a bare relative name.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScopedTempDir() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Single-quoted for /bin/sh.
inline std::string ShellQuote(const std::string& text) {
    // A quote inside the text closes the string, adds an escaped quote and opens it again: it's
    // becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline bool ToolAvailable(const std::string& path) {
    return std::filesystem::exists(path);
}

struct CommandResult {
    // The wait status from pclose, not the plain exit code: on Linux an exit with 1 reads as 256.
    // It stays -1 when the pipe could not be opened.
    int status = -1;
    std::string output;  // standard output and standard error together
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, got);
    result.status = pclose(pipe);
    return result;
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A sine tone at `amplitude` (of full scale 32767).
inline std::vector<int16_t> Sine(int32_t samples, double frequency, int32_t rate,
                                 double amplitude) {
    // `amplitude` must stay within -1 to 1, since 1.0 already peaks at 32767.
    std::vector<int16_t> out(static_cast<std::size_t>(samples));
    for (int32_t i = 0; i < samples; ++i) {
        out[i] = static_cast<int16_t>(
            std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * i / rate)));
    }
    return out;
}

}  // namespace sonalto::test

#define SONALTO_REQUIRE_TOOL(path) \
    if (!::sonalto::test::ToolAvailable(path)) GTEST_SKIP() << (path) << " is not installed"
