#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "codecs/pcm_chunk.h"
#include "codecs/processing/sample_levels.h"

namespace sonalto {

// Converts chunks between sample rates (libresample, high quality), channel counts (1 or 2)
// and sample kinds (8, 16, 24, 32 bits, float). The caller fills `input` and `output`, then
// calls Open. Between 8 and 16 bits it converts as it always has; a wide kind (24, 32 bits,
// float) on either side goes through exact levels, and from a wide kind down to 8 or 16 bits
// the result is dithered (TPDF) while `dither` is set, else plainly rounded.
class CResampler {
  public:
    CResampler() = default;
    virtual ~CResampler();
    CResampler(const CResampler&) = delete;
    CResampler& operator=(const CResampler&) = delete;

    // False when a format is outside 1..2 channels, the sample kinds and a positive rate, or a
    // filter cannot be created; Process and Flush then produce nothing.
    bool Open();
    // The same, with the filter of `pristine`: an opened converter that has converted nothing,
    // between two other rates in the same ratio (RateFactor). The filter is copied instead of
    // designed anew, which costs a fraction of the time (a stream that changes format often
    // reopens its converter at every change). It depends on that ratio alone, so the rates,
    // the channel counts and the widths may differ from the pristine's; false when the ratio
    // does not match.
    bool OpenLike(const CResampler& pristine);
    // Output rate over input rate: the one figure a filter is designed from.
    static double RateFactor(const AudioFormat& from, const AudioFormat& to);
    // Converts `count` samples per channel from left/right (of the input width) into
    // outLeft/outRight (of the output width; outRight only for stereo output).
    // The output buffers hold (output rate / input rate + 1) x kMaxChunkSamples samples.
    bool Process(const void* left, const void* right, int32_t count, void* outLeft, void* outRight,
                 int32_t& outCount);
    // At the end of the stream: emits what the filters still hold in their look-ahead, at most
    // the output buffers' capacity per call; outCount 0 when nothing is left. Nothing to do when
    // the rates are equal.
    bool Flush(void* outLeft, void* outRight, int32_t& outCount);

    // Capacity in samples per channel that the output buffers need for a chunk of `inputCount`.
    int32_t OutputCapacity(int32_t inputCount = kMaxChunkSamples) const;

    AudioFormat output;
    AudioFormat input;
    bool dither = true;

  private:
    struct FilterCloser {
        void operator()(void* filter) const;
    };
    using Filter = std::unique_ptr<void, FilterCloser>;

    // Opens for `input` and `output`, copying `design` (an untouched filter between the same
    // rates) when there is one instead of designing a new filter.
    bool OpenWith(const void* design);
    bool RatesDiffer() const { return in_.sampleRate != out_.sampleRate; }
    // Stereo all the way through, so each channel has its own filter.
    bool ChunkIsStereo() const { return in_.channels == 2 && out_.channels == 2; }
    bool Wide() const;
    TpdfDither* DitherIfNarrowing();
    void ProcessWideEqualRates(const void* left, const void* right, int32_t count, void* outLeft,
                               void* outRight);
    void ProcessEqualRates(const void* left, const void* right, int32_t count, void* outLeft,
                           void* outRight);
    void ProcessRates(const void* left, const void* right, int32_t count, void* outLeft,
                      void* outRight, int32_t& outCount);
    // Averages the two channels at the given width into the mix buffer.
    const void* MixToMono(const void* left, const void* right, int32_t count, int bits);
    // Runs one channel through its filter and writes the result, at the output width, to `out`.
    int32_t Filter1(void* filter, const void* samples, int32_t count, bool last, void* out,
                    int32_t capacity);

    AudioFormat in_;  // the formats as they were at Open
    AudioFormat out_;
    bool opened_ = false;
    double factor_ = 1.0;
    Filter leftFilter_;
    Filter rightFilter_;
    // Work buffers; they only grow, so steady chunks allocate nothing.
    std::vector<uint8_t> mix_;
    std::vector<uint8_t> widthLeft_;
    std::vector<uint8_t> widthRight_;
    std::vector<float> floatIn_;
    std::vector<float> floatOut_;
    std::vector<double> levelsLeft_;
    std::vector<double> levelsRight_;
    TpdfDither dither_;
};

}  // namespace sonalto
