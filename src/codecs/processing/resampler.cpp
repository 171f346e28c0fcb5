/*
 * Converts PCM chunks between sample rates, channel counts and sample kinds, with state that lasts
 * from one opening to the next. Opening fixes the formats and builds the libresample filters;
 * Process then takes one of two paths, and Flush drains the filters after the last chunk. At equal
 * rates narrow samples change width first and channel count second, while wide kinds go through
 * double levels. At different rates a downmix to mono comes first, the filters run on float, and a
 * mono result is copied to the second output. The steps share the work buffers, so calls on one
 * converter must not overlap.
 */
#include "codecs/processing/resampler.h"

#include <libresample.h>

#include <algorithm>
#include <cstring>

#include "codecs/processing/sample_levels.h"

namespace sonalto {

namespace {

// RateFactor divides by the input rate, so OpenWith and OpenLike pass both formats through here
// before they call it.
bool ValidFormat(const AudioFormat& format) {
    return (format.channels == 1 || format.channels == 2) && IsDeliverableWidth(format) &&
           format.sampleRate > 0;
}

int BytesPerSample(int bits) {
    return bits / 8;
}

// A buffer can stay longer than the current chunk, so its users go by their own count and not by
// size() or end(). Growing may move the storage: take data() after the call.
void Grow(std::vector<double>& buffer, size_t count) {
    if (buffer.size() < count) buffer.resize(count);
}

void Grow(std::vector<uint8_t>& buffer, size_t bytes) {
    if (buffer.size() < bytes) buffer.resize(bytes);
}

void Grow(std::vector<float>& buffer, size_t count) {
    if (buffer.size() < count) buffer.resize(count);
}

// 8-bit unsigned (128 = silence) to 16-bit signed and back; the way down keeps the high byte.
void WidenTo16(const uint8_t* in, int16_t* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>((in[i] - 128) * 256);
}

// Rounds down, not to nearest: 511 gives 129, 1 gives 128 and -1 gives 127.
void NarrowTo8(const int16_t* in, uint8_t* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>((in[i] >> 8) + 128);
}

// Divides by the size of the negative half, so the lowest sample becomes exactly -1.0 and the
// highest stays just below 1.0 (8 bits: 255 gives 127 / 128).
void ToFloat(const void* samples, int bits, int32_t count, float* out) {
    if (bits == 16) {
        const auto* in = static_cast<const int16_t*>(samples);
        for (int32_t i = 0; i < count; ++i) out[i] = in[i] / 32768.0f;
    } else {
        const auto* in = static_cast<const uint8_t*>(samples);
        for (int32_t i = 0; i < count; ++i) out[i] = (in[i] - 128) / 128.0f;
    }
}

// The filter can overshoot full scale, and a float beyond the integer's range has no defined
// conversion, hence the clamp. Scaling by 32767 or 127 keeps +1.0 in range; the cast cuts towards
// zero, so 0.5 at 16 bits gives 16383, and -1.0 at 8 bits gives 1.
void FromFloat(const float* in, int32_t count, int bits, void* samples) {
    if (bits == 16) {
        auto* out = static_cast<int16_t*>(samples);
        for (int32_t i = 0; i < count; ++i) {
            out[i] = static_cast<int16_t>(std::clamp(in[i], -1.0f, 1.0f) * 32767.0f);
        }
    } else {
        auto* out = static_cast<uint8_t*>(samples);
        for (int32_t i = 0; i < count; ++i) {
            out[i] = static_cast<uint8_t>(
                128 + static_cast<int>(std::clamp(in[i], -1.0f, 1.0f) * 127.0f));
        }
    }
}

}  // namespace

double CResampler::RateFactor(const AudioFormat& from, const AudioFormat& to) {
    return static_cast<double>(to.sampleRate) / static_cast<double>(from.sampleRate);
}

void CResampler::FilterCloser::operator()(void* filter) const {
    resample_close(filter);
}

CResampler::~CResampler() = default;

bool CResampler::Open() {
    return OpenWith(nullptr);
}

bool CResampler::OpenLike(const CResampler& pristine) {
    // A converter with equal rates holds no filter to copy, so it is refused as a pristine.
    // Comparing doubles exactly works here because equal ratios round to the same quotient: 44100
    // to 88200 and 48000 to 96000 both give 2.0. A refusal also closes this converter, even if it
    // was open before.
    if (!pristine.opened_ || !pristine.RatesDiffer() || !ValidFormat(input) ||
        !ValidFormat(output) || RateFactor(input, output) != pristine.factor_) {
        opened_ = false;
        leftFilter_.reset();
        rightFilter_.reset();
        return false;
    }
    // OpenWith frees this converter's filters before it copies the design, so `pristine` must be
    // another object.
    return OpenWith(pristine.leftFilter_.get());
}

bool CResampler::OpenWith(const void* design) {
    // Closed first, so that each early return below leaves a converter that Process and Flush
    // refuse.
    opened_ = false;
    leftFilter_.reset();
    rightFilter_.reset();
    // From here on the work goes by these copies: changing `input` or `output` later has no effect
    // until the next opening. `dither` is not copied and is read at each conversion.
    in_ = input;
    out_ = output;
    if (!ValidFormat(in_) || !ValidFormat(out_)) return false;
    if (RatesDiffer()) {
        factor_ = RateFactor(in_, out_);
        // The leading 1 asks libresample for its high quality filter. The lowest and highest
        // factor are the same, as the ratio stays fixed while the converter is open.
        leftFilter_.reset(design != nullptr ? resample_dup(design)
                                            : resample_open(1, factor_, factor_));
        if (!leftFilter_) return false;
        // The right channel's filter is the same design: a copy of the untouched left one.
        // A mono input is filtered once, whatever the output's channels.
        if (ChunkIsStereo()) {
            rightFilter_.reset(resample_dup(leftFilter_.get()));
            if (!rightFilter_) return false;
        }
    }
    opened_ = true;
    return true;
}

// Before opening, the answer comes from the public formats, so that buffers can be sized early.
// The whole-number quotient drops the fraction and the added 1 makes up for it: 44100 to 48000
// gives 2 x inputCount, 48000 to 44100 gives 1 x, 8000 to 48000 gives 7 x.
int32_t CResampler::OutputCapacity(int32_t inputCount) const {
    const AudioFormat& from = opened_ ? in_ : input;
    const AudioFormat& to = opened_ ? out_ : output;
    if (from.sampleRate <= 0 || to.sampleRate <= 0 || from.sampleRate == to.sampleRate) {
        return inputCount;
    }
    return (to.sampleRate / from.sampleRate + 1) * inputCount;
}

bool CResampler::Process(const void* left, const void* right, int32_t count, void* outLeft,
                         void* outRight, int32_t& outCount) {
    outCount = 0;
    if (!opened_) return false;
    // An empty chunk is a success with no output; it does not end the stream, which is left to
    // Flush.
    if (count <= 0) return true;
    if (RatesDiffer()) {
        ProcessRates(left, right, count, outLeft, outRight, outCount);
    } else {
        ProcessEqualRates(left, right, count, outLeft, outRight);
        outCount = count;
    }
    return true;
}

// The result lies in mix_ and holds until the next call. `bits` is the width the samples have at
// this moment: the output's after a width change, the input's ahead of the filter. It counts for
// narrow kinds only.
const void* CResampler::MixToMono(const void* left, const void* right, int32_t count, int bits) {
    if (IsWideFormat(in_)) {
        // The mono mix of a wide source, in its own kind.
        const auto size = static_cast<size_t>(count);
        Grow(levelsLeft_, size);
        Grow(levelsRight_, size);
        ToLevels(left, in_, count, levelsLeft_.data());
        ToLevels(right, in_, count, levelsRight_.data());
        for (size_t i = 0; i < size; ++i) {
            levelsLeft_[i] = (levelsLeft_[i] + levelsRight_[i]) * 0.5;
        }
        // Wide kinds take four bytes a sample, as int32_t or float.
        Grow(mix_, size * 4);
        AudioFormat mono = in_;
        mono.channels = 1;
        // No dither here: the mix is still wide, and a later step down to 8 or 16 bits adds its
        // own.
        FromLevels(levelsLeft_.data(), count, mono, nullptr, mix_.data());
        return mix_.data();
    }
    Grow(mix_, static_cast<size_t>(count) * BytesPerSample(bits));
    if (bits == 16) {
        const auto* l = static_cast<const int16_t*>(left);
        const auto* r = static_cast<const int16_t*>(right);
        auto* out = reinterpret_cast<int16_t*>(mix_.data());
        // Arithmetic shift: halves round down, -3 and -4 give -4.
        for (int32_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>((l[i] + r[i]) >> 1);
    } else {
        const auto* l = static_cast<const uint8_t*>(left);
        const auto* r = static_cast<const uint8_t*>(right);
        // The offset of 128 survives the averaging, so two silent channels stay at 128; 200 and
        // 101 give 150.
        for (int32_t i = 0; i < count; ++i) mix_[i] = static_cast<uint8_t>((l[i] + r[i]) >> 1);
    }
    return mix_.data();
}

bool CResampler::Wide() const {
    return IsWideFormat(in_) || IsWideFormat(out_);
}

// Both channels draw from the one generator in turn, so the noise of the right is not a repeat of
// the left's.
TpdfDither* CResampler::DitherIfNarrowing() {
    return dither && IsWideFormat(in_) && !IsWideFormat(out_) ? &dither_ : nullptr;
}

// Every conversion that involves a wide kind goes through levels in double, which hold any
// sample exactly, and reaches the output kind in one rounding.
void CResampler::ProcessWideEqualRates(const void* left, const void* right, int32_t count,
                                       void* outLeft, void* outRight) {
    const auto size = static_cast<size_t>(count);
    Grow(levelsLeft_, size);
    ToLevels(left, in_, count, levelsLeft_.data());
    if (in_.channels == 2) {
        Grow(levelsRight_, size);
        ToLevels(right, in_, count, levelsRight_.data());
        if (out_.channels == 1) {
            for (size_t i = 0; i < size; ++i) {
                levelsLeft_[i] = (levelsLeft_[i] + levelsRight_[i]) * 0.5;
            }
        }
    }
    TpdfDither* ditherNow = DitherIfNarrowing();
    FromLevels(levelsLeft_.data(), count, out_, ditherNow, outLeft);
    if (out_.channels == 2) {
        // A mono input fills both outputs from the same levels; when dithered, each side still
        // gets noise of its own.
        FromLevels(in_.channels == 2 ? levelsRight_.data() : levelsLeft_.data(), count, out_,
                   ditherNow, outRight);
    }
}

void CResampler::ProcessEqualRates(const void* left, const void* right, int32_t count,
                                   void* outLeft, void* outRight) {
    if (Wide()) {
        ProcessWideEqualRates(left, right, count, outLeft, outRight);
        return;
    }
    if (in_.bitsPerSample != out_.bitsPerSample) {
        const size_t bytes = static_cast<size_t>(count) * BytesPerSample(out_.bitsPerSample);
        Grow(widthLeft_, bytes);
        Grow(widthRight_, bytes);
        auto convert = [&](const void* from, std::vector<uint8_t>& to) {
            if (out_.bitsPerSample == 16) {
                WidenTo16(static_cast<const uint8_t*>(from), reinterpret_cast<int16_t*>(to.data()),
                          count);
            } else {
                NarrowTo8(static_cast<const int16_t*>(from), to.data(), count);
            }
        };
        // From here `left` and `right` may point into the width buffers instead of at the caller's
        // samples, so the channel step below sees the output width in either case.
        convert(left, widthLeft_);
        left = widthLeft_.data();
        if (in_.channels == 2) {
            convert(right, widthRight_);
            right = widthRight_.data();
        }
    }
    if (in_.channels != out_.channels) {
        if (out_.channels == 2) {
            // With a mono input `right` was never read up to here.
            right = left;
        } else {
            left = MixToMono(left, right, count, out_.bitsPerSample);
        }
    }
    const size_t bytes = static_cast<size_t>(count) * BytesPerSample(out_.bitsPerSample);
    std::memcpy(outLeft, left, bytes);
    if (out_.channels == 2) std::memcpy(outRight, right, bytes);
}

// The caller must have grown floatIn_ to `count` and floatOut_ to `capacity`. A count of 0 with
// `last` set drains the filter, and `samples` may then be null. For wide kinds levelsLeft_ and
// levelsRight_ serve as scratch for input and output, whichever channel is running.
int32_t CResampler::Filter1(void* filter, const void* samples, int32_t count, bool last, void* out,
                            int32_t capacity) {
    if (count > 0) {
        if (Wide()) {
            Grow(levelsLeft_, static_cast<size_t>(count));
            ToLevels(samples, in_, count, levelsLeft_.data());
            std::transform(levelsLeft_.begin(), levelsLeft_.begin() + count, floatIn_.begin(),
                           [](double level) { return static_cast<float>(level); });
        } else {
            ToFloat(samples, in_.bitsPerSample, count, floatIn_.data());
        }
    }
    int used = 0;
    const int produced = resample_process(filter, factor_, floatIn_.data(), count, last ? 1 : 0,
                                          &used, floatOut_.data(), capacity);
    // libresample reports an error as a negative count; it is treated like no output.
    if (produced <= 0) return 0;
    if (Wide()) {
        Grow(levelsRight_, static_cast<size_t>(produced));
        std::copy(floatOut_.begin(), floatOut_.begin() + produced, levelsRight_.begin());
        FromLevels(levelsRight_.data(), produced, out_, DitherIfNarrowing(), out);
    } else {
        FromFloat(floatOut_.data(), produced, out_.bitsPerSample, out);
    }
    return produced;
}

void CResampler::ProcessRates(const void* left, const void* right, int32_t count, void* outLeft,
                              void* outRight, int32_t& outCount) {
    // Mixing ahead of the filter means one filter run instead of two. The mix lies in mix_, which
    // Filter1 leaves alone while it overwrites the level buffers.
    if (in_.channels == 2 && out_.channels == 1) {
        left = MixToMono(left, right, count, in_.bitsPerSample);
    }
    const int32_t capacity = OutputCapacity(count);
    Grow(floatIn_, static_cast<size_t>(count));
    Grow(floatOut_, static_cast<size_t>(capacity));

    outCount = Filter1(leftFilter_.get(), left, count, false, outLeft, capacity);
    if (ChunkIsStereo()) {
        // The left result is already in the caller's buffer, so the second run may reuse floatIn_
        // and floatOut_.
        outCount = Filter1(rightFilter_.get(), right, count, false, outRight, capacity);
    } else if (out_.channels == 2) {
        std::memcpy(outRight, outLeft,
                    static_cast<size_t>(outCount) * static_cast<size_t>(HeldSampleBytes(out_)));
    }
}

bool CResampler::Flush(void* outLeft, void* outRight, int32_t& outCount) {
    outCount = 0;
    if (!opened_) return false;
    if (!RatesDiffer()) return true;
    // There is no input count to go by, so the capacity is that of a full chunk, for which the
    // caller's buffers are sized.
    const int32_t capacity = OutputCapacity(kMaxChunkSamples);
    // No input is read, but one element makes sure that libresample gets a real pointer.
    Grow(floatIn_, 1);
    Grow(floatOut_, static_cast<size_t>(capacity));
    outCount = Filter1(leftFilter_.get(), nullptr, 0, true, outLeft, capacity);
    if (ChunkIsStereo()) {
        outCount = Filter1(rightFilter_.get(), nullptr, 0, true, outRight, capacity);
    } else if (out_.channels == 2) {
        std::memcpy(outRight, outLeft,
                    static_cast<size_t>(outCount) * static_cast<size_t>(HeldSampleBytes(out_)));
    }
    return true;
}

}  // namespace sonalto
