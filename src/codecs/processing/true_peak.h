#pragma once

#include <cstdint>
#include <vector>

namespace sonalto {

// The true peak of one channel (ITU-R BS.1770-4, Annex 2): the highest absolute value of the
// signal oversampled four times (twice from 96 kHz, not at all from 192 kHz) by a windowed-sinc
// polyphase interpolator. Written for speed, so that measuring costs a conversion little: each
// phase is computed along the whole block, a loop the compiler vectorises, and a block whose
// samples are too low for any value between them to pass the peak found so far is not
// interpolated at all.
class TruePeakMeter {
  public:
    explicit TruePeakMeter(int32_t sampleRate);

    // `count` samples of full scale 1.0.
    void Add(const float* samples, int32_t count);
    // The highest absolute value seen, oversampled or not, linear.
    double Peak() const { return peak_; }

  private:
    int factor_ = 1;
    int taps_ = 1;                // per phase
    std::vector<float> weights_;  // [tap][phase]
    std::vector<float> window_;   // the last taps_ - 1 samples, then the block
    std::vector<float> sums_;     // one phase's outputs over the block
    // No interpolated value exceeds the highest sample under the filter times this: the largest
    // sum of a phase's absolute weights, with a margin for float rounding.
    float reach_ = 1;
    float peak_ = 0;
};

}  // namespace sonalto
