#include "codecs/processing/true_peak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace sonalto {
namespace {

// A quarter-rate sine sampled 45 degrees off its crests has samples at 0.707 of its peak. After
// a louder impulse has set the peak so far, such a block still raises it to the sine's crest:
// a block is passed over only when nothing between its samples can reach the peak so far.
// Blocks of any size agree.
TEST(TruePeak, QuietSamplesWithALouderCrestBetweenThemStillCount) {
    const float crest = 0.95F;
    std::vector<float> signal(4096, 0.0F);
    signal[100] = 0.8F;  // an impulse's true peak is its sample
    for (std::size_t n = 1024; n < 3072; ++n) {
        signal[n] =
            crest * static_cast<float>(std::sin(std::numbers::pi / 2 * n + std::numbers::pi / 4));
    }
    for (const int32_t block : {1, 37, 1152, 4096}) {
        TruePeakMeter meter(44100);
        for (std::size_t at = 0; at < signal.size(); at += static_cast<std::size_t>(block)) {
            const auto count =
                std::min<std::size_t>(static_cast<std::size_t>(block), signal.size() - at);
            meter.Add(signal.data() + at, static_cast<int32_t>(count));
        }
        EXPECT_NEAR(meter.Peak(), crest, 0.02) << block;  // the abrupt onset rings a little
    }
}

}  // namespace
}  // namespace sonalto
