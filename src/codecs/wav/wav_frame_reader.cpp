// Frame readers of CWavReader: PCM, float and G.711 data, one file read of up to 1152 frames
// per call, reduced to the first two channels.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <type_traits>

#include "codecs/processing/stereo_downmix.h"
#include "codecs/wav/little_endian.h"
#include "codecs/wav/wav_reader.h"

namespace sonalto {
namespace {

constexpr int16_t kSilence16 = 0;
constexpr uint8_t kSilence8 = 128;  // 8-bit WAV samples are unsigned

constexpr int32_t kSilence32 = 0;
constexpr float kSilenceFloat = 0.0f;

// NaN carries no level and becomes silence, an infinity full scale; every other value is
// kept, beyond full scale too.
float FloatSample(double value) {
    if (std::isnan(value)) return 0.0f;
    if (std::isinf(value)) return value < 0 ? -1.0f : 1.0f;
    return static_cast<float>(value);
}

double Centred(int16_t sample) {
    return sample;
}
double Centred(uint8_t sample) {
    return static_cast<double>(sample) - 128.0;
}
double Centred(int32_t sample) {
    return sample;
}
double Centred(float sample) {
    return sample;
}

// A mixed level back to a sample of `bits`, rounded; the mix cannot exceed full scale, so the
// clamp only catches rounding at the very edge.
template <typename Sample>
Sample FromCentred(float level, int32_t bits) {
    if constexpr (std::is_same_v<Sample, float>) {
        return level;
    } else {
        const long long rounded = std::llround(level);
        if constexpr (std::is_same_v<Sample, uint8_t>) {
            return static_cast<uint8_t>(std::clamp<long long>(rounded + 128, 0, 255));
        } else {
            const long long top = 1LL << (bits - 1);
            return static_cast<Sample>(std::clamp<long long>(rounded, -top, top - 1));
        }
    }
}

// Mono data in machine order can be handed over as read on little-endian hosts only.
void LittleEndianToNative(int16_t* samples, std::size_t count) {
    if constexpr (std::endian::native == std::endian::big) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(samples + i);
            samples[i] = LoadLe16Signed(bytes);
        }
    }
}

}  // namespace

std::size_t CWavReader::RequestBytes(void* destination) {
    const auto request = static_cast<std::size_t>(
        std::min<uint64_t>(static_cast<uint64_t>(blockBytes_), dataRemaining));
    dataRemaining -= request;  // whatever arrives: a short read means the file ended early
    if (request == 0) return 0;
    return std::fread(destination, 1, request, file_.get());
}

bool CWavReader::SkipFrames(uint64_t frames) {
    if (chunkReader_ == nullptr || chunkReader_ == &CWavReader::ReadBlocks ||
        chunkReader_ == &CWavReader::ReadMpeg) {
        return false;
    }
    const uint64_t bytes = frames * (static_cast<uint64_t>(blockBytes_) / kMaxChunkSamples);
    if (bytes > dataRemaining || ::fseeko(file_.get(), static_cast<off_t>(bytes), SEEK_CUR) != 0) {
        return false;
    }
    dataRemaining -= bytes;
    return true;
}

// Converts the frames of one read. A frame begun but cut off by the end of the file still
// counts; the samples missing from it are delivered as silence.
template <typename Sample, typename Decode>
bool CWavReader::ReadFrames(PcmChunk& chunk, int32_t bytesPerSample, Sample silence,
                            Decode decode) {
    const std::size_t received = RequestBytes(blockBuffer_.data());
    const std::size_t sampleBytes = static_cast<std::size_t>(bytesPerSample);
    if (received < sampleBytes) {
        chunk.endOfStream = 1;
        chunk.count = 0;
        return false;
    }
    const std::size_t frameBytes = sampleBytes * channels;
    // Mono counts whole samples, except that a 24-bit sample cut short still counts.
    const bool countPartial = channels > 1 || bytesPerSample == 3;
    const std::size_t frames =
        countPartial ? (received + frameBytes - 1) / frameBytes : received / frameBytes;

    auto* left = static_cast<Sample*>(chunk.left);
    auto* right = outChannels == 2 ? static_cast<Sample*>(chunk.right) : nullptr;
    const uint8_t* bytes = blockBuffer_.data();
    auto sampleAt = [&](std::size_t offset) {
        return offset + sampleBytes <= received ? decode(bytes + offset) : silence;
    };
    if (downmix_) {
        // Every channel of the frame, centred on zero, into the stereo mix.
        std::array<double, kMaxMixChannels> levels{};
        for (std::size_t frame = 0; frame < frames; ++frame) {
            const std::size_t offset = frame * frameBytes;
            for (std::size_t channel = 0; channel < channels; ++channel) {
                levels[channel] = Centred(sampleAt(offset + channel * sampleBytes));
            }
            float mixedLeft = 0;
            float mixedRight = 0;
            downmix_->Mix(levels.data(), mixedLeft, mixedRight);
            left[frame] = FromCentred<Sample>(mixedLeft, outBits);
            if (right) right[frame] = FromCentred<Sample>(mixedRight, outBits);
        }
    } else {
        // Whole frames need no bound check; only a frame cut off by the end of the file does.
        const std::size_t wholeFrames = received / frameBytes;
        if (right) {
            for (std::size_t frame = 0; frame < wholeFrames; ++frame) {
                const uint8_t* at = bytes + frame * frameBytes;
                left[frame] = decode(at);
                right[frame] = decode(at + sampleBytes);
            }
        } else {
            for (std::size_t frame = 0; frame < wholeFrames; ++frame) {
                left[frame] = decode(bytes + frame * frameBytes);
            }
        }
        for (std::size_t frame = wholeFrames; frame < frames; ++frame) {
            const std::size_t offset = frame * frameBytes;
            left[frame] = sampleAt(offset);
            if (right) right[frame] = sampleAt(offset + sampleBytes);
        }
    }
    chunk.count = static_cast<int32_t>(frames);
    return chunk.count > 0;
}

bool CWavReader::ReadPcm8(PcmChunk& chunk) {
    if (channels == 1) {
        const std::size_t received = RequestBytes(chunk.left);
        chunk.count = static_cast<int32_t>(received);
        if (received == 0) chunk.endOfStream = 1;
        return chunk.count > 0;
    }
    return ReadFrames<uint8_t>(chunk, 1, kSilence8, [](const uint8_t* p) { return p[0]; });
}

bool CWavReader::ReadPcm16(PcmChunk& chunk) {
    if (channels == 1) {
        const std::size_t received = RequestBytes(chunk.left);
        chunk.count = static_cast<int32_t>(received / 2);
        if (chunk.count == 0) {
            chunk.endOfStream = 1;
            return false;
        }
        LittleEndianToNative(static_cast<int16_t*>(chunk.left), received / 2);
        return true;
    }
    return ReadFrames<int16_t>(chunk, 2, kSilence16,
                               [](const uint8_t* p) { return LoadLe16Signed(p); });
}

// A 24-bit sample as its value in an int32_t, sign-extended from its top byte.
bool CWavReader::ReadPcm24(PcmChunk& chunk) {
    return ReadFrames<int32_t>(chunk, 3, kSilence32, [](const uint8_t* p) {
        return static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 |
                                    static_cast<uint32_t>(p[1]) << 16 |
                                    static_cast<uint32_t>(p[2]) << 24) >>
               8;
    });
}

bool CWavReader::ReadPcm32(PcmChunk& chunk) {
    return ReadFrames<int32_t>(chunk, 4, kSilence32,
                               [](const uint8_t* p) { return static_cast<int32_t>(LoadLe32(p)); });
}

bool CWavReader::ReadFloat32(PcmChunk& chunk) {
    return ReadFrames<float>(chunk, 4, kSilenceFloat, [](const uint8_t* p) {
        return FloatSample(std::bit_cast<float>(LoadLe32(p)));
    });
}

// 64-bit float data as float samples: a float target holds 24 bits of mantissa, more than any
// converter or ear resolves.
bool CWavReader::ReadFloat64(PcmChunk& chunk) {
    return ReadFrames<float>(chunk, 8, kSilenceFloat, [](const uint8_t* p) {
        return FloatSample(std::bit_cast<double>(LoadLe64(p)));
    });
}

bool CWavReader::ReadG711(PcmChunk& chunk) {
    const SampleExpander expand = sampleExpander_;
    return ReadFrames<int16_t>(chunk, 1, kSilence16,
                               [expand](const uint8_t* p) { return expand(p[0]); });
}

}  // namespace sonalto
