#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/raw_samples.h"
#include "support/required_tools.h"
#include "support/run_command.h"
#include "support/scratch_files.h"
#include "test_doubles.h"

namespace sonalto::test {

// The lines a Python script prints about one file, sorted: the script's text is written into
// `dir` and run by the system interpreter, the one mutagen is installed for.
inline std::vector<std::string> ScriptLines(const ScopedFolder& dir, const std::string& scriptText,
                                            const std::string& path) {
    // The script stays in `dir`, so a later listing of that folder includes it.
    const std::string script = dir.Write("dump_tags.py", scriptText);
    const CommandResult result =
        RunCommand(std::string(kSystemPython) + " " + ShellQuote(script) + " " + ShellQuote(path));
    // An ASSERT would not compile here, since it returns without a value.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> lines;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

inline std::string Fixture(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/convert/" + name;
}

// The first audio stream of a file as ffprobe sees it.
struct Probe {
    int sampleRate = 0;
    int channels = 0;
    long bitRate = 0;
    double duration = 0;
};

inline Probe ProbeFile(const std::string& path) {
    const CommandResult ffprobe = RunCommand(
        "ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate,channels,bit_rate,"
        "duration -of default=noprint_wrappers=1 " +
        ShellQuote(path));
    std::map<std::string, std::string> fields;
    std::istringstream lines(ffprobe.out);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first equals sign: "channels=2" is stored as 2 under "channels".
        const auto eq = line.find('=');
        if (eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
    }
    Probe probe;
    // A field that is absent or not a number becomes 0.
    probe.sampleRate = std::atoi(fields["sample_rate"].c_str());
    probe.channels = std::atoi(fields["channels"].c_str());
    probe.bitRate = std::atol(fields["bit_rate"].c_str());
    probe.duration = std::atof(fields["duration"].c_str());
    return probe;
}

// The fields of a 44-byte WAV header and the data after it.
struct WavFile {
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int formatTag = 0;  // the extensible form's subformat tag where it has one
    bool extensible = false;
    std::size_t dataOffset = 0;
    std::string data;
    // 400 bytes of 16-bit stereo are 400 / (2 * 16 / 8) = 100 frames; a header not read gives 0
    // instead of a division by zero.
    long frames() const { return channels && bits ? long(data.size()) / (channels * bits / 8) : 0; }
};

inline WavFile ReadWav(const std::string& path) {
    const std::string bytes = ReadFile(path);
    WavFile wav;
    if (bytes.size() < 44) return wav;
    auto u16 = [&](std::size_t at) {
        return int(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
    };
    auto u32 = [&](std::size_t at) { return long(u16(at)) | long(u16(at + 2)) << 16; };
    // The chunks after "WAVE": "fmt " and "data" wherever they are.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const auto size = std::size_t(u32(at + 4));
        if (id == "fmt ") {
            wav.formatTag = u16(at + 8);
            wav.channels = u16(at + 10);
            wav.sampleRate = int(u32(at + 12));
            wav.bits = u16(at + 22);
            wav.extensible = wav.formatTag == 0xFFFE;
            if (wav.extensible && size >= 40) wav.formatTag = u16(at + 32);
        } else if (id == "data") {
            wav.dataOffset = at + 8;
            wav.data = bytes.substr(at + 8, size);
            break;
        }
        at += 8 + size + (size & 1);
    }
    return wav;
}

}  // namespace sonalto::test
