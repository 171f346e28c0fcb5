#include "codecs/blocks/adpcm.h"

#include <gtest/gtest.h>

#include <vector>

#include "wav_test_support.h"

namespace sonalto {
namespace {

using test::Bytes;

TEST(G711, ExpandsReferenceCodes) {
    struct Case {
        uint8_t code;
        int16_t alaw, mulaw;
    };
    const Case cases[] = {
        {0xD5, 8, 716},         // A-law's smallest positive step
        {0x55, -8, -716},       // and its negative twin
        {0xFF, 848, 0},         // mu-law zero
        {0x00, -5504, -32124},  // mu-law negative full scale
        {0x80, 5504, 32124},    // mu-law positive full scale
        {0xAA, 32256, 5372},    // A-law positive full scale
        {0x2A, -32256, -5372},  // A-law negative full scale
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ALawToLinear(c.code), c.alaw) << int{c.code};
        EXPECT_EQ(MuLawToLinear(c.code), c.mulaw) << int{c.code};
    }
}

std::vector<uint8_t> ImaDescription(uint16_t channels, uint16_t blockAlign,
                                    uint16_t samplesPerBlock) {
    return test::FormatBody(17, channels, 8000, blockAlign, 4).U16(2).U16(samplesPerBlock);
}

TEST(ImaAdpcm, ExpandsCodesAndAdaptsTheStep) {
    CImaAdpcmDecoder decoder;
    ASSERT_TRUE(decoder.SetFormat(ImaDescription(1, 8, 3)));
    // Sample 1000, step index 0; then code 7 (diff 0 + 1 + 3 + 7, index +8) and code 0, whose
    // diff of 16 >> 3 shows the index really moved to 8.
    const std::vector<uint8_t> block = Bytes().U16(1000).U8(0).U8(0).U8(0x07).U8(0).U8(0).U8(0);
    std::vector<int16_t> out(3);
    ASSERT_TRUE(decoder.DecodeBlock(block, out));
    EXPECT_EQ(out, (std::vector<int16_t>{1000, 1011, 1013}));
}

TEST(ImaAdpcm, ClampsHeaderStepIndexTo88) {
    CImaAdpcmDecoder decoder;
    ASSERT_TRUE(decoder.SetFormat(ImaDescription(1, 8, 2)));
    const std::vector<uint8_t> block = Bytes().U16(0).U8(200).U8(0).U8(0).U8(0).U8(0).U8(0);
    std::vector<int16_t> out(2);
    ASSERT_TRUE(decoder.DecodeBlock(block, out));
    EXPECT_EQ(out[1], 32767 >> 3);  // step table[88] = 32767
}

// A header announcing more samples than the block holds: the decoder stays inside the block
// and holds the last sample for the frames that have no codes.
TEST(ImaAdpcm, NeverReadsBeyondTheBlock) {
    CImaAdpcmDecoder decoder;
    ASSERT_TRUE(decoder.SetFormat(ImaDescription(2, 12, 40)));
    const std::vector<uint8_t> block =
        Bytes().U16(10).U8(0).U8(0).U16(20).U8(0).U8(0).U8(0x11).U8(0x11).U8(0x11).U8(0x11);
    std::vector<int16_t> out(80);
    ASSERT_TRUE(decoder.DecodeBlock(block, out));
    // Channel 0 has codes for frames 1..8 only, channel 1 none at all.
    EXPECT_EQ(out[2 * 39], out[2 * 8]);
    EXPECT_EQ(out[79], 20);
    std::vector<int16_t> tooSmall(79);
    EXPECT_FALSE(decoder.DecodeBlock(block, tooSmall));
    EXPECT_FALSE(decoder.DecodeBlock(std::span(block).first(7), out));
}

std::vector<uint8_t> MsDescription(uint16_t channels, uint16_t samplesPerBlock,
                                   const std::vector<std::pair<int16_t, int16_t>>& pairs) {
    Bytes d = test::FormatBody(2, channels, 8000, 256, 4);
    d.U16(static_cast<uint16_t>(4 + 4 * pairs.size())).U16(samplesPerBlock);
    d.U16(static_cast<uint16_t>(pairs.size()));
    for (const auto& [first, second] : pairs) {
        d.U16(static_cast<uint16_t>(first)).U16(static_cast<uint16_t>(second));
    }
    return d;
}

// Mono header: predictor index, delta, sample 1, sample 2.
std::vector<uint8_t> MsMonoBlock(uint8_t predictor, uint16_t delta, int16_t sample1,
                                 int16_t sample2, const std::vector<uint8_t>& codes) {
    return Bytes()
        .U8(predictor)
        .U16(delta)
        .U16(static_cast<uint16_t>(sample1))
        .U16(static_cast<uint16_t>(sample2))
        .Raw(codes);
}

TEST(MsAdpcm, StartsWithSampleTwoAndKeepsTheDeltaAtLeast16) {
    CMsAdpcmDecoder decoder;
    ASSERT_TRUE(decoder.SetFormat(MsDescription(1, 4, {{256, 0}})));
    std::vector<int16_t> out(4);
    // Code 0 twice: the sample equals the predictor, and the delta 16 x 230 / 256 = 14 is
    // raised back to 16 (a code of 1 would then add exactly 16).
    EXPECT_EQ(decoder.DecodeBlock(MsMonoBlock(0, 16, 100, 50, {0x00}), out), 8);
    EXPECT_EQ(out, (std::vector<int16_t>{50, 100, 100, 100}));
    decoder.DecodeBlock(MsMonoBlock(0, 16, 100, 50, {0x01}), out);
    EXPECT_EQ(out[3], 116);
}

TEST(MsAdpcm, PredictsWithTheFilesCoefficientsTruncatingTowardZero) {
    CMsAdpcmDecoder decoder;
    ASSERT_TRUE(decoder.SetFormat(MsDescription(1, 3, {{256, 0}, {128, 0}})));
    std::vector<int16_t> out(3);
    // Pair 1: -3 x 128 / 256 = -1.5 becomes -1 (an arithmetic shift would give -2).
    decoder.DecodeBlock(MsMonoBlock(1, 16, -3, 0, {0x00}), out);
    EXPECT_EQ(out[2], -1);
}

TEST(MsAdpcm, StaysInsideTheBlockAndTheCoefficientTable) {
    CMsAdpcmDecoder decoder;
    ASSERT_TRUE(decoder.SetFormat(MsDescription(1, 64, {{256, 0}})));
    std::vector<int16_t> out(64);
    // Predictor 200 of a one-pair table falls back to the first pair; 62 codes are announced
    // but one byte carries only two.
    EXPECT_EQ(decoder.DecodeBlock(MsMonoBlock(200, 16, 100, 50, {0x11}), out), 128);
    EXPECT_EQ(out[3], 132);
    EXPECT_EQ(out[63], 132);
}

TEST(MsAdpcm, RefusesDescriptionsItCannotServe) {
    CMsAdpcmDecoder decoder;
    EXPECT_FALSE(decoder.SetFormat(MsDescription(1, 8, {})));          // no coefficients
    EXPECT_FALSE(decoder.SetFormat(MsDescription(3, 8, {{256, 0}})));  // three channels
    auto cut = MsDescription(1, 8, {{256, 0}, {512, -256}});
    cut.resize(cut.size() - 1);
    EXPECT_FALSE(decoder.SetFormat(cut));  // last pair missing
}

}  // namespace
}  // namespace sonalto
