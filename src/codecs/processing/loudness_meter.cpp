/*
 * Measures integrated loudness, loudness range and true peak of PCM audio. Add splits the input
 * into chunks, feeds them interleaved to libebur128, and passes each channel separately as floats
 * to its own TruePeakMeter. Figures reads the results of one meter, while AlbumFigures combines
 * several meters as if their audio were one programme. A meter whose setup failed stays unready:
 * it refuses samples and yields default figures.
 */
#include "codecs/processing/loudness_meter.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sonalto {
namespace {

// Silence, or audio too quiet to pass the gate, makes the library report minus infinity. That
// becomes an empty value here, as does a failed call, so callers never get a non-finite loudness.
std::optional<double> Gated(int status, double loudness) {
    if (status != EBUR128_SUCCESS || !std::isfinite(loudness)) return std::nullopt;
    return loudness;
}

double HighestTruePeak(const std::vector<TruePeakMeter>& meters) {
    double highest = 0;
    for (const TruePeakMeter& meter : meters) highest = std::max(highest, meter.Peak());
    return highest;
}

}  // namespace

// The peak is linear with 1.0 as full scale: 0.5 gives about -6.02 dB. Zero, the value when
// nothing was measured, is answered with minus infinity without taking its logarithm.
double LoudnessFigures::TruePeakDb() const {
    return truePeak > 0 ? 20.0 * std::log10(truePeak) : -std::numeric_limits<double>::infinity();
}

// Sole owner of the library handle. Copying is deleted because two copies would both destroy the
// same handle.
struct LoudnessMeter::State {
    explicit State(ebur128_state* handle) : handle(handle) {}
    ~State() { ebur128_destroy(&handle); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ebur128_state* handle;
};

bool LoudnessMeter::ready() const {
    return state_ != nullptr;
}

// An unsupported format or a failed ebur128_init leaves state_ null instead of throwing, so
// callers have to look at ready() or at the result of Add.
LoudnessMeter::LoudnessMeter(const AudioFormat& format, bool withRange) : format_(format) {
    if ((format.channels != 1 && format.channels != 2) || format.sampleRate <= 0 ||
        !IsDeliverableWidth(format)) {
        return;
    }
    // Range needs the extra LRA mode from the start. Without it the library refuses the range
    // query later and the range figure keeps its default.
    const int mode = withRange ? EBUR128_MODE_I | EBUR128_MODE_LRA : EBUR128_MODE_I;
    ebur128_state* handle = ebur128_init(static_cast<unsigned>(format.channels),
                                         static_cast<unsigned long>(format.sampleRate), mode);
    if (handle == nullptr) return;
    state_ = std::make_unique<State>(handle);
    // One full chunk for all channels, 2304 values for stereo. Just one of the two interleaving
    // buffers is sized, the one matching the sample kind, so Add must branch on the same
    // IsWideFormat test.
    const std::size_t room =
        static_cast<std::size_t>(kMaxChunkSamples) * static_cast<std::size_t>(format.channels);
    if (IsWideFormat(format)) {
        wideInterleaved_.resize(room);
    } else {
        interleaved_.resize(room);
    }
    truePeaks_.assign(static_cast<std::size_t>(format.channels), TruePeakMeter(format.sampleRate));
    channelSamples_.resize(static_cast<std::size_t>(kMaxChunkSamples));
}

// These are defined here because State is a complete type only in this file, and destroying or
// replacing state_ needs its destructor.
LoudnessMeter::~LoudnessMeter() = default;
LoudnessMeter::LoudnessMeter(LoudnessMeter&&) noexcept = default;
LoudnessMeter& LoudnessMeter::operator=(LoudnessMeter&&) noexcept = default;

namespace {

// `count` samples of one channel of a wide kind, from `from`, at full scale 1.0, every
// `stride`-th slot of `to`.
void WideToFloat(const void* samples, std::size_t from, int32_t count, const AudioFormat& format,
                 float* to, std::size_t stride) {
    if (format.floating) {
        const float* in = static_cast<const float*>(samples) + from;
        for (int32_t i = 0; i < count; ++i) to[static_cast<std::size_t>(i) * stride] = in[i];
        return;
    }
    const int32_t* in = static_cast<const int32_t*>(samples) + from;
    // 24-bit values are held unshifted in their int32_t, so they divide by 2^23 and not 2^31:
    // 4194304 becomes 0.5. Multiplying in double leaves one rounding, at the conversion to float.
    const double scale = format.bitsPerSample == 24 ? 1.0 / 8388608.0 : 1.0 / 2147483648.0;
    for (int32_t i = 0; i < count; ++i) {
        to[static_cast<std::size_t>(i) * stride] = static_cast<float>(in[i] * scale);
    }
}

}  // namespace

// Relies on Add having checked state_ and count. `right` is read whenever the format has two
// channels, so it must not be null then.
bool LoudnessMeter::AddWide(const void* left, const void* right, int32_t count) {
    const auto channels = static_cast<std::size_t>(format_.channels);
    for (int32_t done = 0; done < count;) {
        // The buffers hold one chunk, so 3000 samples go in as 1152, 1152 and 696.
        const int32_t part = std::min(count - done, kMaxChunkSamples);
        const auto from = static_cast<std::size_t>(done);
        WideToFloat(left, from, part, format_, wideInterleaved_.data(), channels);
        if (channels == 2) {
            // Starting one slot later with a stride of 2 puts the right channel in slots 1, 3, 5,
            // between the left samples.
            WideToFloat(right, from, part, format_, wideInterleaved_.data() + 1, channels);
        }
        if (ebur128_add_frames_float(state_->handle, wideInterleaved_.data(),
                                     static_cast<std::size_t>(part)) != EBUR128_SUCCESS) {
            // Parts added before the failure stay in the measurement, so after false the figures
            // cover an unfinished block.
            return false;
        }
        // The peak meter wants one channel in consecutive slots, hence this second conversion with
        // stride 1.
        for (std::size_t channel = 0; channel < channels; ++channel) {
            WideToFloat(channel == 0 ? left : right, from, part, format_, channelSamples_.data(),
                        1);
            truePeaks_[channel].Add(channelSamples_.data(), part);
        }
        done += part;
    }
    return true;
}

// A count of zero succeeds without touching the buffers; a negative one or an unready meter
// returns false.
bool LoudnessMeter::Add(const void* left, const void* right, int32_t count) {
    if (!state_ || count < 0) return false;
    if (IsWideFormat(format_)) return AddWide(left, right, count);
    const auto channels = static_cast<std::size_t>(format_.channels);
    // Blocks longer than a chunk (a resampler's output) go in a chunk at a time.
    for (int32_t done = 0; done < count;) {
        const int32_t part = std::min(count - done, kMaxChunkSamples);
        for (int32_t i = 0; i < part; ++i) {
            const auto at = static_cast<std::size_t>(i) * channels;
            const auto from = static_cast<std::size_t>(done) + static_cast<std::size_t>(i);
            if (format_.bitsPerSample == 8) {
                // Unsigned 8-bit, 128 silence, to the 16-bit scale.
                const auto* l = static_cast<const uint8_t*>(left);
                // Sample 0 maps to -32768 and 255 to 32512, so the result fits int16_t.
                interleaved_[at] = static_cast<int16_t>((l[from] - 128) * 256);
                if (channels == 2) {
                    const auto* r = static_cast<const uint8_t*>(right);
                    interleaved_[at + 1] = static_cast<int16_t>((r[from] - 128) * 256);
                }
            } else {
                interleaved_[at] = static_cast<const int16_t*>(left)[from];
                if (channels == 2) interleaved_[at + 1] = static_cast<const int16_t*>(right)[from];
            }
        }
        if (ebur128_add_frames_short(state_->handle, interleaved_.data(),
                                     static_cast<std::size_t>(part)) != EBUR128_SUCCESS) {
            return false;
        }
        // Channels are picked back out of the interleaved buffer, where 8-bit samples are already
        // on the 16-bit scale, so one divisor serves both widths.
        for (std::size_t channel = 0; channel < channels; ++channel) {
            for (int32_t i = 0; i < part; ++i) {
                channelSamples_[static_cast<std::size_t>(i)] =
                    static_cast<float>(
                        interleaved_[static_cast<std::size_t>(i) * channels + channel]) /
                    32768.0F;
            }
            truePeaks_[channel].Add(channelSamples_.data(), part);
        }
        done += part;
    }
    return true;
}

LoudnessFigures LoudnessMeter::Figures() const {
    LoudnessFigures figures;
    if (!state_) return figures;
    double loudness = 0;
    const int status = ebur128_loudness_global(state_->handle, &loudness);
    figures.integrated = Gated(status, loudness);
    double range = 0;
    if (ebur128_loudness_range(state_->handle, &range) == EBUR128_SUCCESS && std::isfinite(range)) {
        figures.range = range;
    }
    figures.truePeak = HighestTruePeak(truePeaks_);
    return figures;
}

// Integrated loudness comes from the gated blocks of all meters together, not from an average of
// their results, so longer tracks weigh more. The true peak is simply the highest one.
LoudnessFigures AlbumFigures(std::span<LoudnessMeter* const> meters) {
    std::vector<ebur128_state*> states;
    LoudnessFigures figures;
    for (LoudnessMeter* meter : meters) {
        // Null and unready meters are skipped; if none remain, the default figures are returned
        // without calling the library.
        if (meter == nullptr || !meter->ready()) continue;
        states.push_back(meter->state_->handle);
        figures.truePeak = std::max(figures.truePeak, HighestTruePeak(meter->truePeaks_));
    }
    if (states.empty()) return figures;
    double loudness = 0;
    const int status = ebur128_loudness_global_multiple(states.data(), states.size(), &loudness);
    figures.integrated = Gated(status, loudness);
    double range = 0;
    // A single meter built without range makes this call fail, and the album then has no range
    // although its loudness is still given.
    if (ebur128_loudness_range_multiple(states.data(), states.size(), &range) == EBUR128_SUCCESS &&
        std::isfinite(range)) {
        figures.range = range;
    }
    return figures;
}

}  // namespace sonalto
