#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "audio/pcm_chunk.h"

namespace sonalto::stream_test {

inline std::string StreamFixture(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/stream/" + name;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Raw little-endian 16-bit interleaved PCM, as the reference decoders write it.
inline std::vector<int16_t> ReadRaw16(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return samples;
}

// A folder of its own for each test, removed with everything in it.
class ScopedTempDir {
  public:
    ScopedTempDir() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("sonalto-stream-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~ScopedTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

struct DecodedStream {
    std::vector<int16_t> interleaved;  // one or two channels
    std::vector<int32_t> counts;       // per read
    bool lastResult = true;
    int32_t endOfStream = 0;
    bool monoWroteRight = false;  // a mono stream must leave the right buffer alone
};

// Reads until a count of 0, interleaving `channels` (1 or 2) channels; gives up after
// `maxReads` so a decoder that never ends fails the test instead of hanging it.
template <typename Decoder>
DecodedStream DecodeAll(Decoder& decoder, int channels, int maxReads = 100000) {
    DecodedStream out;
    constexpr int16_t kUntouched = 0x5A5A;
    std::vector<int16_t> left(kMaxChunkSamples), right(kMaxChunkSamples, kUntouched);
    for (int reads = 0; reads < maxReads; ++reads) {
        PcmChunk chunk{left.data(), right.data(), 0, 0};
        out.lastResult = decoder.Read(chunk);
        if (channels == 1 && right[0] != kUntouched) out.monoWroteRight = true;
        out.endOfStream = chunk.endOfStream;
        if (chunk.count <= 0) return out;
        out.counts.push_back(chunk.count);
        for (int32_t i = 0; i < chunk.count; ++i) {
            out.interleaved.push_back(left[i]);
            if (channels == 2) out.interleaved.push_back(right[i]);
        }
    }
    ADD_FAILURE() << "stream did not end after " << maxReads << " reads";
    return out;
}

}  // namespace sonalto::stream_test
