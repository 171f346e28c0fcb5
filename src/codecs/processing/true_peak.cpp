#include "codecs/processing/true_peak.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sonalto {
namespace {

// The length of the interpolating filter, in output samples.
constexpr int kFilterLength = 49;

int FactorOf(int32_t sampleRate) {
    if (sampleRate < 96000) return 4;
    if (sampleRate < 192000) return 2;
    return 1;
}

}  // namespace

TruePeakMeter::TruePeakMeter(int32_t sampleRate) : factor_(FactorOf(sampleRate)) {
    if (factor_ == 1) return;
    taps_ = (kFilterLength + factor_ - 1) / factor_;
    weights_.assign(static_cast<std::size_t>(taps_) * static_cast<std::size_t>(factor_), 0.0F);
    // A sinc cut at the input's Nyquist frequency under a Hann window; coefficient j belongs to
    // phase j % factor and tap j / factor, so j itself is its place in [tap][phase].
    for (int j = 0; j < kFilterLength; ++j) {
        const double m = j - (kFilterLength - 1) / 2.0;
        const double x = m * std::numbers::pi / factor_;
        double c = std::fabs(m) < 1e-9 ? 1.0 : std::sin(x) / x;
        c *= 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * j / (kFilterLength - 1)));
        weights_[static_cast<std::size_t>(j)] = static_cast<float>(c);
    }
    window_.assign(static_cast<std::size_t>(taps_ - 1), 0.0F);
    const auto phases = static_cast<std::size_t>(factor_);
    for (std::size_t p = 0; p < phases; ++p) {
        float sum = 0;
        for (std::size_t j = p; j < weights_.size(); j += phases) sum += std::fabs(weights_[j]);
        reach_ = std::max(reach_, sum);
    }
    reach_ *= 1.0001F;
}

namespace {

// The interpolated peak of `count` samples that follow `taps` - 1 samples of history. Each phase
// is a run of multiply-adds along the block, which the compiler vectorises.
float InterpolatedPeak(const float* weights, int factor, int taps, const float* block,
                       int32_t count, std::vector<float>& sums, float peak) {
    sums.resize(static_cast<std::size_t>(count));
    for (int p = 0; p < factor; ++p) {
        std::fill(sums.begin(), sums.end(), 0.0F);
        float* sum = sums.data();
        for (int t = 0; t < taps; ++t) {
            const float w = weights[t * factor + p];
            const float* x = block - t;  // tap t is the sample t before the output's own
            for (int32_t n = 0; n < count; ++n) sum[n] += w * x[n];
        }
        for (int32_t n = 0; n < count; ++n) peak = std::max(peak, std::fabs(sum[n]));
    }
    return peak;
}

}  // namespace

void TruePeakMeter::Add(const float* samples, int32_t count) {
    if (count <= 0) return;
    float highest = 0;
    for (int32_t i = 0; i < count; ++i) highest = std::max(highest, std::fabs(samples[i]));
    float peak = std::max(peak_, highest);
    if (factor_ > 1) {
        const std::size_t history = static_cast<std::size_t>(taps_ - 1);
        for (const float sample : window_) highest = std::max(highest, std::fabs(sample));
        window_.resize(history);
        window_.insert(window_.end(), samples, samples + count);
        // Most blocks of music lie well under its loudest moment and cannot raise the peak.
        if (highest * reach_ > peak) {
            peak = InterpolatedPeak(weights_.data(), factor_, taps_, window_.data() + history,
                                    count, sums_, peak);
        }
        window_.erase(window_.begin(), window_.end() - static_cast<std::ptrdiff_t>(history));
    }
    peak_ = peak;
}

}  // namespace sonalto
