#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/raw_samples.h"
#include "support/required_tools.h"
#include "support/run_command.h"

namespace sonalto::test {

inline std::string Mp3Fixture(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/mp3/" + name;
}

// mpg123's decode of a file as interleaved 16-bit samples (gapless, at the stream's own format);
// `options` such as "-m" (mix to mono) go before the file.
inline std::vector<int16_t> Mpg123Decode(const std::string& path, const std::string& options = "") {
    return Samples16(RunCommand("mpg123 -q -s " + options + " " + ShellQuote(path)).out);
}

// ffmpeg's decode, interleaved 16-bit.
inline std::vector<int16_t> FfmpegDecode(const std::string& path) {
    return Samples16(RunCommand("ffmpeg -v error -i " + ShellQuote(path) + " -f s16le -").out);
}

// The largest difference between two runs of samples of the same length, or -1 when the lengths
// differ.
inline int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b,
                         std::size_t from = 0, std::size_t to = SIZE_MAX) {
    if (a.size() != b.size() && to == SIZE_MAX) return -1;
    int most = 0;
    for (std::size_t i = from; i < std::min({a.size(), b.size(), to}); ++i) {
        most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    }
    return most;
}

}  // namespace sonalto::test
