#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "codecs/pcm_chunk.h"
#include "codecs/processing/true_peak.h"

namespace sonalto {

// EBU R128 / ITU-R BS.1770-4 figures of one stream, or of an album of streams.
struct LoudnessFigures {
    // Integrated (gated) loudness in LUFS; nothing for silence or a stream under 0.4 s, which
    // have none.
    std::optional<double> integrated;
    double range = 0;  // loudness range in LU
    // The highest true peak (4x oversampled) of any channel, linear: 1.0 is full scale.
    double truePeak = 0;

    // The true peak in dBTP; -inf for digital silence.
    double TruePeakDb() const;
};

// A libebur128 meter over planar blocks of PCM as the sources deliver it. Each meter measures
// one stream; meters of one album are joined by AlbumFigures.
class LoudnessMeter {
  public:
    // A meter for `format` (1 or 2 channels); ready() says whether libebur128 took it. Without
    // `withRange` the figures' range stays 0, and the meter costs a fifth less.
    explicit LoudnessMeter(const AudioFormat& format, bool withRange = true);
    ~LoudnessMeter();
    LoudnessMeter(LoudnessMeter&&) noexcept;
    LoudnessMeter& operator=(LoudnessMeter&&) noexcept;

    bool ready() const;
    // `count` samples per channel of the meter's kind (any of `AudioFormat`'s); `right` is read
    // only for a stereo stream. False when the meter refused them.
    bool Add(const void* left, const void* right, int32_t count);
    LoudnessFigures Figures() const;

  private:
    friend LoudnessFigures AlbumFigures(std::span<LoudnessMeter* const> meters);
    // The libebur128 handle, owned; its type is an unnamed struct that cannot be declared
    // here.
    struct State;
    std::unique_ptr<State> state_;
    AudioFormat format_;
    // Samples as libebur128 takes them: 16-bit for 8- and 16-bit streams, float for wide ones.
    bool AddWide(const void* left, const void* right, int32_t count);
    std::vector<int16_t> interleaved_;
    std::vector<float> wideInterleaved_;
    // libebur128's own true peak costs a conversion half as much again as its encoding; these
    // measure it apart, one per channel.
    std::vector<TruePeakMeter> truePeaks_;
    std::vector<float> channelSamples_;
};

// The figures of several streams taken as one programme: the loudness of all their gated
// blocks together (not an average of the streams' loudness), their joint range and the highest
// true peak. Meters that are not ready are left out.
LoudnessFigures AlbumFigures(std::span<LoudnessMeter* const> meters);

}  // namespace sonalto
