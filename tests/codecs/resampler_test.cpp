/*
 * Checks CResampler in its two ways of working: at equal rates it changes just sample width and
 * channel count, and at different rates it also filters. A converter gets its input and output
 * formats first, then Open or OpenLike, then Process for each chunk, and finally Flush until it
 * yields nothing, because the filter holds samples back. The helpers turn plain numbers into the
 * planar byte buffers the converter reads and back again. RunSine performs a whole run for most of
 * the rate tests, whose results are compared with computed values or with a second converter.
 */
#include "codecs/processing/resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace sonalto {
namespace {

// Leaves the fourth member, floating, at its default; float formats are written out in full, as in
// AudioFormat{1, 48000, 32, true}.
AudioFormat Format(int channels, int rate, int bits) {
    return {channels, rate, bits};
}

// Both formats must be in place before Open, which judges them. A failure is recorded here but
// does not stop the calling test.
void OpenWith(CResampler& resampler, AudioFormat in, AudioFormat out) {
    resampler.input = in;
    resampler.output = out;
    EXPECT_TRUE(resampler.Open());
}

// Samples stored as ints, packed to the width the resampler sees.
std::vector<uint8_t> Pack(const std::vector<int>& values, int bits) {
    // Takes 2 bytes per value for 16 bits and 1 for 8 bits. The 8-bit samples are unsigned with
    // silence at 128, so the tables write them as 0 to 255.
    std::vector<uint8_t> bytes(values.size() * (bits / 8));
    for (size_t i = 0; i < values.size(); ++i) {
        if (bits == 16) {
            const int16_t v = static_cast<int16_t>(values[i]);
            std::memcpy(bytes.data() + 2 * i, &v, 2);
        } else {
            bytes[i] = static_cast<uint8_t>(values[i]);
        }
    }
    return bytes;
}

// The count comes from the caller because output buffers are larger than what was written to them;
// the rest is not looked at.
std::vector<int> Unpack(const std::vector<uint8_t>& bytes, int count, int bits) {
    std::vector<int> values(count);
    for (int i = 0; i < count; ++i) {
        if (bits == 16) {
            int16_t v;
            std::memcpy(&v, bytes.data() + 2 * i, 2);
            values[i] = v;
        } else {
            values[i] = bytes[i];
        }
    }
    return values;
}

TEST(Resampler, EqualRatesConvertWidthAndChannelsExactly) {
    struct Case {
        const char* name;
        AudioFormat in, out;
        std::vector<int> left, right;
        std::vector<int> expectedLeft, expectedRight;  // right empty for mono output
    };
    // Going from 8 to 16 bits is (v - 128) * 256, so 255 becomes 32512. The way back keeps the
    // high byte and adds 128: -1 gives -1 + 128 = 127, and 256 gives 129. A mono mix is the
    // average rounded down, not toward zero: 3 and 4 give 3, but -3 and -4 give -4.
    const Case cases[] = {
        {"8 mono to 16 stereo",
         Format(1, 44100, 8),
         Format(2, 44100, 16),
         {0, 128, 255},
         {},
         {-32768, 0, 32512},
         {-32768, 0, 32512}},
        {"16 stereo to 16 mono rounds down",
         Format(2, 44100, 16),
         Format(1, 44100, 16),
         {3, -3, 32767, -32768},
         {4, -4, 32767, -32768},
         {3, -4, 32767, -32768},
         {}},
        {"16 to 8 keeps the high byte",
         Format(1, 8000, 16),
         Format(1, 8000, 8),
         {32767, -32768, -1, 0, 256},
         {},
         {255, 0, 127, 128, 129},
         {}},
        {"8 stereo to 8 mono",
         Format(2, 8000, 8),
         Format(1, 8000, 8),
         {255, 0, 3},
         {254, 1, 4},
         {254, 0, 3},
         {}},
        {"16 stereo to 8 stereo",
         Format(2, 22050, 16),
         Format(2, 22050, 8),
         {-32768, 512},
         {32767, -512},
         {0, 130},
         {255, 126}},
        {"same format is copied",
         Format(2, 48000, 16),
         Format(2, 48000, 16),
         {1, -2, 3},
         {-4, 5, -6},
         {1, -2, 3},
         {-4, 5, -6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CResampler resampler;
        OpenWith(resampler, c.in, c.out);
        const int count = static_cast<int>(c.left.size());
        // Without a rate change each input sample gives one output sample, so the capacity for a
        // count is the count itself.
        ASSERT_EQ(resampler.OutputCapacity(count), count);
        const std::vector<uint8_t> left = Pack(c.left, c.in.bitsPerSample);
        const std::vector<uint8_t> right = Pack(c.right, c.in.bitsPerSample);
        // The buffers have room for 16-bit output and are filled with a marker byte. For mono
        // output the right one is still passed in, and finding the marker everywhere afterwards
        // proves that it was not written.
        std::vector<uint8_t> outLeft(count * 2, 0xEE), outRight(count * 2, 0xEE);
        // Starts at a value no conversion can produce, so Process must set it.
        int32_t outCount = -1;
        ASSERT_TRUE(resampler.Process(left.data(), right.empty() ? nullptr : right.data(), count,
                                      outLeft.data(), outRight.data(), outCount));
        ASSERT_EQ(outCount, count);
        EXPECT_EQ(Unpack(outLeft, count, c.out.bitsPerSample), c.expectedLeft);
        if (c.out.channels == 2) {
            EXPECT_EQ(Unpack(outRight, count, c.out.bitsPerSample), c.expectedRight);
        } else {
            EXPECT_TRUE(
                std::all_of(outRight.begin(), outRight.end(), [](uint8_t b) { return b == 0xEE; }));
        }
    }
}

// Holds one run: the samples each Process call gave, the joined output, and how many samples came
// from Flush. The flushed samples are also part of left and right, so their size is the total
// length.
struct RateRun {
    std::vector<int32_t> chunkCounts;
    std::vector<int16_t> left, right;
    int64_t flushed = 0;
};

// Feeds `chunks` chunks of a 16-bit sine (stereo: the right channel inverted), then flushes.
RateRun RunSine(CResampler& resampler, double frequency, int chunks, double amplitude = 0.5) {
    RateRun run;
    // Taken from the converter, so the formats must be set and the converter opened before the
    // call.
    const int inRate = resampler.input.sampleRate;
    const int32_t capacity = resampler.OutputCapacity();
    std::vector<int16_t> left(kMaxChunkSamples), right(kMaxChunkSamples);
    std::vector<int16_t> outLeft(capacity), outRight(capacity);
    // Counts on across chunks and keeps the sine's phase unbroken; starting at 0 in each chunk
    // would put a jump at the borders and spoil the comparison with a pure tone.
    int64_t n = 0;
    for (int chunk = 0; chunk < chunks; ++chunk) {
        for (int i = 0; i < kMaxChunkSamples; ++i, ++n) {
            const double v = amplitude * std::sin(2 * std::numbers::pi * frequency * n / inRate);
            left[i] = static_cast<int16_t>(std::lround(v * 32767));
            // At the default amplitude of 0.5 the peak is 16384, far from -32768, the one value
            // whose negative does not fit 16 bits.
            right[i] = static_cast<int16_t>(-left[i]);
        }
        int32_t outCount = 0;
        EXPECT_TRUE(resampler.Process(left.data(), right.data(), kMaxChunkSamples, outLeft.data(),
                                      outRight.data(), outCount));
        // The output buffers hold exactly this many samples, so a larger count would mean a write
        // past their end.
        EXPECT_LE(outCount, capacity);
        run.chunkCounts.push_back(outCount);
        run.left.insert(run.left.end(), outLeft.begin(), outLeft.begin() + outCount);
        run.right.insert(run.right.end(), outRight.begin(), outRight.begin() + outCount);
    }
    // One Flush call may not empty the filter, so it is repeated until it gives 0 samples. The
    // limit of 100 turns a converter that never runs dry into a test failure instead of an endless
    // loop.
    for (int calls = 0; calls < 100; ++calls) {
        int32_t outCount = 0;
        EXPECT_TRUE(resampler.Flush(outLeft.data(), outRight.data(), outCount));
        if (outCount == 0) return run;
        EXPECT_LE(outCount, capacity);
        run.flushed += outCount;
        run.left.insert(run.left.end(), outLeft.begin(), outLeft.begin() + outCount);
        run.right.insert(run.right.end(), outRight.begin(), outRight.begin() + outCount);
    }
    ADD_FAILURE() << "Flush never ran dry";
    return run;
}

TEST(Resampler, UpsamplingTo48000KeepsTheSignalAndTheLength) {
    CResampler resampler;
    OpenWith(resampler, Format(2, 44100, 16), Format(2, 48000, 16));
    // A chunk of 1152 samples becomes 1152 * 48000 / 44100 = 1253.88 on average, well inside this
    // capacity.
    EXPECT_EQ(resampler.OutputCapacity(), 2304);
    const int chunks = 40;
    const RateRun run = RunSine(resampler, 1000, chunks);

    EXPECT_LT(run.chunkCounts.front(), 1253);  // the filter holds back its look-ahead
    // Since 1253.88 is not whole, chunks give 1253 or 1254 samples and the fraction carries over
    // to the next. Chunk 0 is left out because it is the short one.
    for (size_t i = 1; i < run.chunkCounts.size(); ++i) {
        EXPECT_GE(run.chunkCounts[i], 1253);
        EXPECT_LE(run.chunkCounts[i], 1254);
    }
    EXPECT_GT(run.flushed, 0);
    // 40 * 1152 * 48000 / 44100 is about 50155 samples. The total fits this only if Flush returns
    // what the first chunk held back.
    const double exact = chunks * kMaxChunkSamples * 48000.0 / 44100.0;
    EXPECT_NEAR(static_cast<double>(run.left.size()), exact, 3.0);
    ASSERT_EQ(run.left.size(), run.right.size());

    // The output is the same sine, sampled at 48000 Hz, with no delay.
    double worst = 0;
    // The first and last 200 samples are skipped, as the filter there reaches beyond the signal.
    // Writing j + 200 < size instead of subtracting keeps the unsigned arithmetic from wrapping
    // when the output is very short.
    for (size_t j = 200; j + 200 < run.left.size(); ++j) {
        const double expected = 0.5 * 32767 * std::sin(2 * std::numbers::pi * 1000 * j / 48000.0);
        worst = std::max(worst, std::abs(run.left[j] - expected));
        // The channels are rounded separately, so they may differ slightly from exact mirror
        // images.
        EXPECT_NEAR(run.right[j], -run.left[j], 2);
    }
    // 20 is about 0.12 percent of the peak of 16383.5. A delay of even one sample would give
    // errors of about 2000 where the sine is steepest.
    EXPECT_LT(worst, 20.0);
}

TEST(Resampler, DownsamplingHalvesTheCountsWithinTheChunkCapacity) {
    CResampler resampler;
    OpenWith(resampler, Format(2, 44100, 16), Format(1, 22050, 16));
    EXPECT_EQ(resampler.OutputCapacity(), 1152);
    const int chunks = 20;
    // The right channel is the inverse of the left, so the mono mix is silence.
    const RateRun run = RunSine(resampler, 500, chunks);
    // At a ratio of 2 to 1 a full chunk gives exactly 576 samples with no fraction to carry. The
    // first chunk is again left out, because the filter is still filling.
    for (size_t i = 1; i < run.chunkCounts.size(); ++i) EXPECT_EQ(run.chunkCounts[i], 576);
    EXPECT_NEAR(static_cast<double>(run.left.size()), chunks * 576.0, 3.0);
    EXPECT_TRUE(
        std::all_of(run.left.begin(), run.left.end(), [](int16_t v) { return std::abs(v) <= 1; }));
}

// RunSine passes its inverted right buffer for mono input as well. Equal output channels show that
// the converter does not carry that buffer over to the right side.
TEST(Resampler, MonoInputIsDuplicatedAndFlushedIntoBothChannels) {
    CResampler resampler;
    OpenWith(resampler, Format(1, 22050, 16), Format(2, 44100, 16));
    const RateRun run = RunSine(resampler, 300, 10);
    EXPECT_GT(run.flushed, 0);
    EXPECT_EQ(run.left, run.right);
    // Doubling the rate turns each 1152 samples into 2304, which makes 23040 for the ten chunks,
    // flush included.
    EXPECT_NEAR(static_cast<double>(run.left.size()), 10 * 2304.0, 3.0);
}

// A converter opened from an untouched one of another channel layout, or of other rates in the
// same ratio, converts exactly as one opened on its own; another ratio is refused.
TEST(Resampler, OpenLikeCopiesTheFilterOfAnyConverterWithTheSameRatio) {
    // Opened but never given a sample. All three cases share its ratio of 2 to 1 (44100 to 22050,
    // 48000 to 24000) while channels, width and the rates themselves differ.
    CResampler pristine;
    OpenWith(pristine, Format(1, 16000, 16), Format(1, 8000, 16));
    const struct {
        AudioFormat in, out;
    } cases[] = {{Format(2, 44100, 16), Format(2, 22050, 16)},
                 {Format(1, 44100, 16), Format(2, 22050, 16)},
                 {Format(2, 48000, 16), Format(1, 24000, 8)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.in.channels) + " to " + std::to_string(c.out.channels));
        CResampler alone;
        OpenWith(alone, c.in, c.out);
        CResampler copied;
        copied.input = c.in;
        copied.output = c.out;
        // OpenLike takes the place of Open, so the formats have to be assigned before it in the
        // same way.
        ASSERT_TRUE(copied.OpenLike(pristine));
        const RateRun expected = RunSine(alone, 700, 6);
        const RateRun run = RunSine(copied, 700, 6);
        // Equality is exact, with no tolerance: a copied filter has to give the same samples in
        // the same chunks as one built by Open.
        EXPECT_EQ(run.chunkCounts, expected.chunkCounts);
        EXPECT_EQ(run.left, expected.left);
        EXPECT_EQ(run.right, expected.right);
        // A non-empty tail shows that the filter was really at work, and that two empty runs were
        // not compared.
        EXPECT_GT(run.flushed, 0);
    }
    CResampler other;
    other.input = Format(2, 44100, 16);
    other.output = Format(2, 48000, 16);
    // 44100 to 48000 reduces to 147 to 160, which the 2 to 1 filter cannot serve.
    EXPECT_FALSE(other.OpenLike(pristine));
    CResampler equalRates;
    equalRates.input = Format(2, 8000, 16);
    equalRates.output = Format(2, 8000, 16);
    // Equal rates are a ratio of 1 to 1, so this is refused too.
    EXPECT_FALSE(equalRates.OpenLike(pristine));
    int16_t samples[4] = {};
    int32_t count = -1;
    // A refused OpenLike leaves the converter unopened, and Process says so.
    EXPECT_FALSE(other.Process(samples, samples, 2, samples, samples, count));
    // The pristine converter is still untouched: a copy of it converts like a fresh one.
    CResampler fresh;
    OpenWith(fresh, Format(1, 16000, 16), Format(1, 8000, 16));
    CResampler again;
    again.input = Format(1, 16000, 16);
    again.output = Format(1, 8000, 16);
    // Runs after the copies above have converted sound, so state shared between a copy and its
    // source would show up here as a difference from the fresh converter.
    ASSERT_TRUE(again.OpenLike(pristine));
    EXPECT_EQ(RunSine(again, 300, 3).left, RunSine(fresh, 300, 3).left);
}

TEST(Resampler, FilterOvershootIsClampedAtFullScale) {
    // A full-scale square wave rings past full scale after filtering.
    for (int bits : {16, 8}) {
        SCOPED_TRACE(bits);
        CResampler resampler;
        OpenWith(resampler, Format(1, 44100, 16), Format(1, 48000, bits));
        std::vector<int16_t> square(kMaxChunkSamples);
        // The sign changes every 50 samples: 0 to 49 are high, 50 to 99 low. The pattern starts
        // again with each chunk, which does no harm as the test looks just at the extremes.
        for (int i = 0; i < kMaxChunkSamples; ++i) square[i] = (i / 50) % 2 ? -32768 : 32767;
        // Two bytes per sample serve both widths; 8-bit output fills half of it.
        std::vector<uint8_t> out(resampler.OutputCapacity() * 2);
        std::vector<int> all;
        for (int chunk = 0; chunk < 4; ++chunk) {
            int32_t count = 0;
            ASSERT_TRUE(resampler.Process(square.data(), nullptr, kMaxChunkSamples, out.data(),
                                          nullptr, count));
            const std::vector<int> values = Unpack(out, count, bits);
            all.insert(all.end(), values.begin(), values.end());
        }
        const auto [low, high] = std::minmax_element(all.begin(), all.end());
        // The ringing has to reach the limit and stop there; without clamping, a value just above
        // 32767 could wrap round to a large negative one.
        EXPECT_EQ(*high, bits == 16 ? 32767 : 255);
        // The lower limit mirrors the upper one, so it is one step above the smallest value of the
        // type: -32767 in 16 bits, and 128 - 127 = 1 in 8 bits.
        EXPECT_EQ(*low, bits == 16 ? -32767 : 1);
    }
}

// Samples of any kind as doubles, for the tables of wide conversions below.
std::vector<uint8_t> PackKind(const std::vector<double>& values, const AudioFormat& format) {
    // Reserves 4 bytes per value for all kinds, so 16-bit samples fill the first half. A 24-bit
    // sample is an int32_t holding -8388608 to 8388607, not three packed bytes.
    std::vector<uint8_t> bytes(values.size() * 4);
    for (size_t i = 0; i < values.size(); ++i) {
        if (format.floating) {
            const auto v = static_cast<float>(values[i]);
            std::memcpy(bytes.data() + 4 * i, &v, 4);
        } else if (format.bitsPerSample > 16) {
            const auto v = static_cast<int32_t>(values[i]);
            std::memcpy(bytes.data() + 4 * i, &v, 4);
        } else {
            const auto v = static_cast<int16_t>(values[i]);
            std::memcpy(bytes.data() + 2 * i, &v, 2);
        }
    }
    return bytes;
}

std::vector<double> UnpackKind(const std::vector<uint8_t>& bytes, int count,
                               const AudioFormat& format) {
    // A double holds each of these kinds without loss, so results can be compared for exact
    // equality.
    std::vector<double> values(static_cast<size_t>(count));
    for (size_t i = 0; i < values.size(); ++i) {
        if (format.floating) {
            float v = 0;
            std::memcpy(&v, bytes.data() + 4 * i, 4);
            values[i] = v;
        } else if (format.bitsPerSample > 16) {
            int32_t v = 0;
            std::memcpy(&v, bytes.data() + 4 * i, 4);
            values[i] = v;
        } else {
            int16_t v = 0;
            std::memcpy(&v, bytes.data() + 2 * i, 2);
            values[i] = v;
        }
    }
    return values;
}

// At equal rates the wide kinds convert exactly where the target holds the value, and round to
// the nearest value where it does not (dither off); a stereo source's mono mix is the average.
TEST(Resampler, WideKindsConvertExactlyOrToTheNearestValue) {
    const AudioFormat f32{1, 48000, 32, true};
    // Widening multiplies by 256: 32767 becomes 8388352. Narrowing divides and rounds: 383 / 256 =
    // 1.496 gives 1, while 384 / 256 = 1.5 gives 2. Results beyond the range stop at its edge, as
    // 2147483647 / 256 and the float 2.0 both end at 8388607. In the stereo row, 100 and 300
    // average to 200, and -7 and 8 average to 0.5, which gives 0.
    const struct {
        AudioFormat in;
        AudioFormat out;
        std::vector<double> samples;  // stereo: left then right, halves of the vector
        std::vector<double> expected;
    } cases[] = {
        {Format(1, 48000, 16), Format(1, 48000, 24), {-32768, 1, 32767}, {-8388608, 256, 8388352}},
        {Format(1, 48000, 24),
         Format(1, 48000, 32),
         {-8388608, -1, 5},
         {-2147483648.0, -256, 1280}},
        {Format(1, 48000, 32),
         Format(1, 48000, 24),
         {383, 384, -385, 2147483647},
         {1, 2, -2, 8388607}},
        {Format(1, 48000, 24), f32, {-8388608, 4194304, 1}, {-1.0, 0.5, 1.0 / 8388608}},
        {f32, Format(1, 48000, 24), {0.5, -1.0, 2.0}, {4194304, -8388608, 8388607}},
        {Format(1, 48000, 24), Format(1, 48000, 16), {383, 384, -8388608}, {1, 2, -32768}},
        {Format(2, 48000, 24), Format(1, 48000, 24), {100, -7, 300, 8}, {200, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.in.bitsPerSample) + (c.in.floating ? "f" : "") + " to " +
                     std::to_string(c.out.bitsPerSample) + (c.out.floating ? "f" : ""));
        CResampler resampler;
        // Dither adds noise before rounding and would make exact expected values impossible. It is
        // switched off before the converter is opened.
        resampler.dither = false;
        OpenWith(resampler, c.in, c.out);
        // The stereo row of four numbers has a count of 2, with {100, -7} on the left and {300, 8}
        // on the right. In mono rows the count is the full size and the right half is empty.
        const int count = static_cast<int>(c.samples.size()) / c.in.channels;
        const std::vector<double> leftIn(c.samples.begin(), c.samples.begin() + count);
        const std::vector<double> rightIn(c.samples.begin() + count, c.samples.end());
        const std::vector<uint8_t> left = PackKind(leftIn, c.in);
        // For mono input the left samples stand in, so the right pointer is valid though it
        // carries nothing of its own.
        const std::vector<uint8_t> right = PackKind(rightIn.empty() ? leftIn : rightIn, c.in);
        // Room for 16 samples of 4 bytes; a longer row in the table needs larger buffers.
        std::vector<uint8_t> outLeft(4 * 16), outRight(4 * 16);
        int32_t produced = 0;
        ASSERT_TRUE(resampler.Process(left.data(), right.data(), count, outLeft.data(),
                                      outRight.data(), produced));
        ASSERT_EQ(produced, count);
        EXPECT_EQ(UnpackKind(outLeft, produced, c.out), c.expected);
    }
}

// A 24-bit tone through a rate change keeps 24 bits: each output sample is the filter's float
// result rounded to 24 bits, never a 16-bit value shifted up.
TEST(Resampler, WideRateChangeKeepsTheResolution) {
    // Both converters get the same input and differ in output kind alone, so the float one shows
    // the filter's result before it is rounded to 24 bits.
    CResampler wide;
    CResampler floating;
    OpenWith(wide, Format(1, 44100, 24), Format(1, 48000, 24));
    OpenWith(floating, Format(1, 44100, 24), AudioFormat{1, 48000, 32, true});
    std::vector<int32_t> in(kMaxChunkSamples);
    std::vector<int32_t> out(static_cast<size_t>(wide.OutputCapacity()));
    std::vector<float> reference(out.size());
    int lowBitsUsed = 0;
    // The sample position runs on over the 20 chunks, which keeps the tone continuous.
    for (int chunk = 0, at = 0; chunk < 20; ++chunk) {
        for (auto& sample : in) {
            sample = static_cast<int32_t>(
                std::lround(4194304.0 * std::sin(2 * std::numbers::pi * 1000.0 * at++ / 44100)));
        }
        int32_t count = 0;
        int32_t referenceCount = 0;
        ASSERT_TRUE(wide.Process(in.data(), nullptr, kMaxChunkSamples, out.data(), nullptr, count));
        ASSERT_TRUE(floating.Process(in.data(), nullptr, kMaxChunkSamples, reference.data(),
                                     nullptr, referenceCount));
        ASSERT_EQ(count, referenceCount);
        for (int32_t i = 0; i < count; ++i) {
            // Float full scale is 1.0 and corresponds to 8388608 in 24 bits. A reference of 0.5
            // therefore has to come out as 4194304, with no tolerance.
            const double expected = std::nearbyint(double(reference[size_t(i)]) * 8388608.0);
            ASSERT_EQ(out[size_t(i)], expected) << "sample " << i << " of chunk " << chunk;
            // A 16-bit value shifted up by 8 has zeros in its low byte, so a low byte that is not
            // zero shows resolution beyond 16 bits. A few such samples could be chance, which is
            // why more than 1000 of the roughly 25000 are asked for.
            lowBitsUsed += (out[size_t(i)] & 0xFF) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(lowBitsUsed, 1000);
}

TEST(Resampler, RefusesFormatsItCannotConvert) {
    // Each pair breaks a rule: three channels, a width of 20 bits, a rate of 0, and an output
    // format that is -1 throughout.
    for (const auto& [in, out] : {std::pair{Format(3, 44100, 16), Format(2, 44100, 16)},
                                  std::pair{Format(2, 44100, 20), Format(2, 48000, 16)},
                                  std::pair{Format(2, 0, 16), Format(2, 48000, 16)},
                                  std::pair{Format(2, 44100, 16), Format(-1, -1, -1)}}) {
        CResampler resampler;
        resampler.input = in;
        resampler.output = out;
        EXPECT_FALSE(resampler.Open());
        int16_t samples[4] = {};
        int32_t count = -1;
        EXPECT_FALSE(resampler.Process(samples, samples, 2, samples, samples, count));
        // A refused Process still sets the count to 0, so a caller that uses the count after a
        // failure does not read samples that were never written.
        EXPECT_EQ(count, 0);
    }
}

}  // namespace
}  // namespace sonalto
