#pragma once

// Helpers shared by the WAV reader and writer tests: byte-level RIFF building, and draining a
// reader into one interleaved sample vector.

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/pcm_chunk.h"
#include "codecs/wav/wav_reader.h"
#include "support/raw_samples.h"
#include "support/scratch_files.h"

namespace sonalto::test {

inline std::string WavFixture(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/wav/" + name;
}

// Little-endian byte assembly for hand-made RIFF files.
class Bytes {
  public:
    Bytes& Text(const char* text) {
        while (*text) data_.push_back(static_cast<uint8_t>(*text++));
        return *this;
    }
    Bytes& U8(uint8_t value) {
        data_.push_back(value);
        return *this;
    }
    Bytes& U16(uint16_t value) {
        for (int i = 0; i < 2; ++i) data_.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    Bytes& U32(uint32_t value) {
        for (int i = 0; i < 4; ++i) data_.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    Bytes& Raw(const std::vector<uint8_t>& bytes) {
        data_.insert(data_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Bytes& Chunk(const char* id, const std::vector<uint8_t>& body) {
        return Text(id).U32(static_cast<uint32_t>(body.size())).Raw(body);
    }
    const std::vector<uint8_t>& data() const { return data_; }
    operator const std::vector<uint8_t>&() const { return data_; }

  private:
    std::vector<uint8_t> data_;
};

// The 16-byte "fmt " body shared by every encoding.
inline Bytes FormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign,
                        uint16_t bits) {
    Bytes body;
    body.U16(tag).U16(channels).U32(rate).U32(rate * blockAlign).U16(blockAlign).U16(bits);
    return body;
}

// "RIFF" + size + "WAVE" around the given chunk bytes.
inline std::vector<uint8_t> RiffWave(const std::vector<uint8_t>& chunks) {
    Bytes file;
    file.Text("RIFF").U32(static_cast<uint32_t>(chunks.size() + 4)).Text("WAVE").Raw(chunks);
    return file;
}

inline std::vector<uint8_t> PcmWave(uint16_t channels, uint16_t bits,
                                    const std::vector<uint8_t>& samples, uint16_t tag = 1) {
    const uint16_t blockAlign = static_cast<uint16_t>(channels * bits / 8);
    Bytes chunks;
    chunks.Chunk("fmt ", FormatBody(tag, channels, 8000, blockAlign, bits)).Chunk("data", samples);
    return RiffWave(chunks);
}

// Everything one reader delivers after PrepareRead, interleaved as delivered (left, then
// right for two channels), with the count of every call.
template <typename Sample>
struct Decoded {
    std::vector<Sample> samples;
    std::vector<int32_t> counts;
    bool endOfStream = false;
};

template <typename Sample = int16_t>
Decoded<Sample> DrainReader(CWavReader& reader, int maxCalls = 100000) {
    Decoded<Sample> out;
    std::vector<Sample> left(kMaxChunkSamples), right(kMaxChunkSamples);
    PcmChunk chunk{left.data(), reader.outChannels == 2 ? right.data() : nullptr, 0, 0};
    for (int call = 0; call < maxCalls; ++call) {
        reader.ReadChunk(chunk);
        if (chunk.count <= 0) break;
        out.counts.push_back(chunk.count);
        for (int32_t i = 0; i < chunk.count && i < kMaxChunkSamples; ++i) {
            out.samples.push_back(left[i]);
            if (reader.outChannels == 2) out.samples.push_back(right[i]);
        }
    }
    out.endOfStream = chunk.endOfStream != 0;
    return out;
}

}  // namespace sonalto::test
