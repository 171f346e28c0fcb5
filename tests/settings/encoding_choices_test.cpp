#include "settings/encoding_choices.h"

#include <gtest/gtest.h>

namespace sonalto {
namespace {

TEST(EncodingChoices, NearestListItemKeepsListedValuesAndOtherwiseTheNearestAllowed) {
    struct Case {
        int32_t value;
        BitRateLimits limits;
        int32_t expected;
    };
    const Case cases[] = {
        {128, {}, 128},        {8, {48, 480}, 8},  // listed: kept even outside the limits
        {100, {}, 96},         {136, {}, 128},     // equally near: the lower
        {100, {16, 48}, 48},                       // nearest among the allowed
        {4, {48, 480}, 48},    {900, {32, 224}, 224},
        {100, {500, 600}, 96},  // no item allowed: the nearest of all
        {-5, {}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(NearestListItem(kOggBitRates, c.value, c.limits), c.expected);
    }
    EXPECT_EQ(NearestListItem(kWavSampleRates, 5000), 6000);
    EXPECT_EQ(NearestListItem(kEncoderSampleRates, 46000), 44100);
}

TEST(EncodingChoices, EveryLimitIsAListItem) {
    // A bit rate moved to a limit must be selectable in the page's list.
    for (const int32_t rate : kEncoderSampleRates) {
        const BitRateLimits mpeg = MpegBitRateLimits(rate);
        for (const int32_t limit : {mpeg.lowest, mpeg.highest}) {
            if (limit == INT32_MIN || limit == INT32_MAX) continue;
            EXPECT_EQ(NearestListItem(kMp3BitRates, limit), limit) << rate;
        }
        for (const bool mono : {false, true}) {
            const BitRateLimits vorbis = VorbisBitRateLimits(rate, mono);
            EXPECT_EQ(NearestListItem(kOggBitRates, vorbis.lowest), vorbis.lowest) << rate;
            EXPECT_EQ(NearestListItem(kOggBitRates, vorbis.highest), vorbis.highest) << rate;
        }
    }
}

}  // namespace
}  // namespace sonalto
