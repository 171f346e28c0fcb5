/*
 * Checks in-place level scaling of 16-bit and 8-bit samples against hand-worked results. Tables of
 * factor, input and expected output cover rounding and clamping, and the remaining tests cover
 * which channels are touched, the returned clip count and empty input.
 */
#include <gtest/gtest.h>

#include <array>

#include "codecs/pcm_chunk.h"

namespace sonalto {
namespace {

struct Scale16Case {
    float factor;
    int16_t in;
    int16_t out;
};

TEST(ScaleLevel16, TruncatesTowardZeroAndClampsSymmetrically) {
    // Halving -3 gives -1.5 and must end at -1, not -2. Even at factor 1, -32768 becomes -32767,
    // because the range is symmetric.
    const Scale16Case cases[] = {
        {2.0f, 20000, 32767},   {2.0f, -20000, -32767}, {2.0f, 100, 200},
        {1.0f, -32768, -32767}, {1.0f, 32767, 32767},   {1.0f, -5, -5},
        {0.5f, 3, 1},           {0.5f, -3, -1},         {30.0f, -32768, -32767},
    };
    for (const auto& c : cases) {
        int16_t left = c.in;
        int16_t right = c.in;
        ScaleLevel16(&left, &right, 1, 2, c.factor);
        EXPECT_EQ(left, c.out) << c.factor << " x " << c.in;
        EXPECT_EQ(right, c.out) << c.factor << " x " << c.in;
    }
}

TEST(ScaleLevel8, WorksAroundTheMidpoint) {
    struct Case {
        float factor;
        uint8_t in, out;
    };
    // Silence is 128, so input 1 at half level is 128 + (-127 x 0.5 = -63.5, cut to -63) = 65.
    const Case cases[] = {
        {2.0f, 0, 0}, {2.0f, 200, 255}, {2.0f, 128, 128}, {0.5f, 1, 65}, {0.5f, 255, 191},
    };
    for (const auto& c : cases) {
        uint8_t left = c.in;
        ScaleLevel8(&left, nullptr, 1, 1, c.factor);
        EXPECT_EQ(left, c.out) << c.factor << " x " << int(c.in);
    }
}

TEST(ScaleLevel, RightChannelOnlyForExactlyTwoChannels) {
    for (int channels : {1, 3, 6}) {
        std::array<int16_t, 2> left{100, 200};
        std::array<int16_t, 2> right{100, 200};
        ScaleLevel16(left.data(), right.data(), 2, channels, 2.0f);
        EXPECT_EQ(left, (std::array<int16_t, 2>{200, 400}));
        EXPECT_EQ(right, (std::array<int16_t, 2>{100, 200})) << channels;
        // 138 lies 10 above the midpoint, so doubling gives 128 + 20 = 148.
        std::array<uint8_t, 1> left8{138}, right8{138};
        ScaleLevel8(left8.data(), right8.data(), 1, channels, 2.0f);
        EXPECT_EQ(left8[0], 148);
        EXPECT_EQ(right8[0], 138);
    }
}

// Samples the level change pushed out of range are counted, in both channels.
TEST(ScaleLevel, CountsTheSamplesItClipped) {
    // Boundary values: 16383 doubles to 32766 and fits, 16384 gives 32768 and clips, and -16384
    // gives -32768, one below the symmetric minimum.
    std::array<int16_t, 4> left{20000, -20000, 100, 16383};
    std::array<int16_t, 4> right{16384, 0, 0, -16384};
    EXPECT_EQ(ScaleLevel16(left.data(), right.data(), 4, 2, 2.0f), 4u);
    std::array<int16_t, 2> quiet{32767, -32767};
    EXPECT_EQ(ScaleLevel16(quiet.data(), nullptr, 2, 1, 0.5f), 0u);
    std::array<uint8_t, 3> eight{0, 191, 192};
    EXPECT_EQ(ScaleLevel8(eight.data(), nullptr, 3, 1, 2.0f), 2u);  // 0 and 192 leave the range
}

TEST(ScaleLevel, NonPositiveCountChangesNothing) {
    int16_t sample = 1000;
    ScaleLevel16(&sample, nullptr, 0, 1, 2.0f);
    ScaleLevel16(&sample, nullptr, -4, 1, 2.0f);
    EXPECT_EQ(sample, 1000);
}

}  // namespace
}  // namespace sonalto
