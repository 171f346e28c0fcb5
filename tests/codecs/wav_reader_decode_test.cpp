// Every encoding the WAV reader accepts, decoded from files made by sox or ffmpeg and compared
// sample for sample with an independent decode of the same file (see the fixtures' script).
#include <gtest/gtest.h>

#include <algorithm>

#include "codecs/wav/wav_reader.h"
#include "mp3_reference.h"
#include "wav_test_support.h"

namespace sonalto {
namespace {

using test::DrainReader;
using test::ReadBytes;
using test::ReadSamples16;
using test::WavFixture;
using test::WriteBytes;

// The file decoded at its own resolution, each sample as its top 16 bits: the wide fixtures
// were made from 16-bit tones (the 24-bit one was cut from a 24-bit tone), so these must equal
// the tone exactly; a float sample made from a 16-bit one is that sample / 32768 exactly.
std::vector<int16_t> DecodedTop16(CWavReader& reader, test::Decoded<int16_t>& shape) {
    std::vector<int16_t> top;
    if (reader.outFloating) {
        const auto decoded = DrainReader<float>(reader);
        for (float s : decoded.samples) top.push_back(static_cast<int16_t>(s * 32768.0f));
        shape.counts = decoded.counts;
        shape.endOfStream = decoded.endOfStream;
    } else if (reader.outBits > 16) {
        const auto decoded = DrainReader<int32_t>(reader);
        for (int32_t s : decoded.samples)
            top.push_back(static_cast<int16_t>(s >> (reader.outBits - 16)));
        shape.counts = decoded.counts;
        shape.endOfStream = decoded.endOfStream;
    } else {
        shape = DrainReader(reader);
        top = shape.samples;
    }
    return top;
}

struct DecodeCase {
    const char* file;
    const char* reference;
    uint16_t formatTag;
    int32_t outChannels;
    bool floatData;
    int32_t outBits = 16;
};

// The stereo Microsoft ADPCM file has 1024-byte blocks of 1012 frames, so the check that every
// call but the last delivers 1152 frames also covers blocks carried over between calls.

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.file;
}

class WavDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(WavDecode, MatchesIndependentDecoder) {
    const DecodeCase& c = GetParam();
    const std::vector<int16_t> expected = ReadSamples16(WavFixture(c.reference));
    ASSERT_FALSE(expected.empty());

    CWavReader reader;
    ASSERT_TRUE(reader.Open(WavFixture(c.file)));
    EXPECT_EQ(reader.formatTag, c.formatTag);
    EXPECT_EQ(reader.sampleRate, 8000u);
    EXPECT_EQ(reader.outBits, c.outBits);
    EXPECT_EQ(reader.outFloating, c.floatData);
    EXPECT_EQ(reader.outChannels, c.outChannels);
    EXPECT_EQ(reader.totalSamples, expected.size() / c.outChannels);
    ASSERT_TRUE(reader.PrepareRead());

    test::Decoded<int16_t> decoded;
    const std::vector<int16_t> samples = DecodedTop16(reader, decoded);
    EXPECT_TRUE(decoded.endOfStream);
    ASSERT_EQ(samples.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(samples[i], expected[i]) << "sample " << i;
    }
    // Whole chunks until the last one.
    for (std::size_t i = 0; i + 1 < decoded.counts.size(); ++i) {
        EXPECT_EQ(decoded.counts[i], kMaxChunkSamples) << "call " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, WavDecode,
    testing::Values(DecodeCase{"pcm16_stereo.wav", "pcm16_stereo.s16", 1, 2, false},
                    DecodeCase{"pcm24_mono.wav", "pcm24_mono.s16", 1, 1, false, 24},
                    DecodeCase{"pcm32_stereo.wav", "pcm16_stereo.s16", 1, 2, false, 32},
                    DecodeCase{"float32_stereo.wav", "pcm16_stereo.s16", 3, 2, true, 32},
                    DecodeCase{"float64_mono.wav", "mono_source.s16", 3, 1, true, 32},
                    DecodeCase{"pcm16_6ch.wav", "pcm16_6ch_first2.s16", 1, 2, false},
                    DecodeCase{"alaw_stereo.wav", "alaw_stereo.s16", 6, 2, false},
                    DecodeCase{"mulaw_mono.wav", "mulaw_mono.s16", 7, 1, false},
                    DecodeCase{"ima_mono.wav", "ima_mono.s16", 17, 1, false},
                    DecodeCase{"ima_stereo.wav", "ima_stereo.s16", 17, 2, false},
                    DecodeCase{"ms_mono.wav", "ms_mono.s16", 2, 1, false},
                    DecodeCase{"ms_stereo.wav", "ms_stereo.s16", 2, 2, false},
                    DecodeCase{"gsm_mono.wav", "gsm_mono.s16", 49, 1, false}),
    [](const testing::TestParamInfo<DecodeCase>& test) {
        std::string name = test.param.file;
        return name.substr(0, name.find('.'));
    });

TEST(WavDecode, EightBitPcmArrivesUnsignedAndUnchanged) {
    const std::vector<uint8_t> expected = test::ReadBytes(WavFixture("pcm8_stereo.u8"));
    CWavReader reader;
    ASSERT_TRUE(reader.Open(WavFixture("pcm8_stereo.wav")));
    EXPECT_EQ(reader.outBits, 8);
    EXPECT_EQ(reader.totalSamples, expected.size() / 2);
    ASSERT_TRUE(reader.PrepareRead());
    const auto decoded = DrainReader<uint8_t>(reader);
    EXPECT_EQ(decoded.samples, expected);
}

// MPEG Layer III data under tag 85: the properties come from the MPEG stream and the samples are
// mpg123's and ffmpeg's decode of the same file (one step of rounding apart at most).
TEST(WavDecode, MpegLayer3DataGoesThroughTheMpegDecoder) {
    ASSERT_TRUE(test::RequireTool("mpg123"));
    ASSERT_TRUE(test::RequireTool("ffmpeg"));
    CWavReader reader;
    ASSERT_TRUE(reader.Open(WavFixture("mpeg_layer3_stereo.wav")));
    EXPECT_EQ(reader.formatTag, 85);
    EXPECT_EQ(reader.channels, 2);
    EXPECT_EQ(reader.outChannels, 2);
    EXPECT_EQ(reader.sampleRate, 22050u);
    EXPECT_EQ(reader.outBits, 16);
    EXPECT_EQ(reader.totalSamples, 22050u);  // whole seconds of the data at 32 kbit/s: 1
    ASSERT_TRUE(reader.PrepareRead());

    const auto decoded = DrainReader(reader);
    EXPECT_TRUE(decoded.endOfStream);
    for (int32_t count : decoded.counts) EXPECT_LE(count, kMaxChunkSamples);
    const std::string path = WavFixture("mpeg_layer3_stereo.wav");
    EXPECT_EQ(test::MaxDifference(decoded.samples, test::Mpg123Decode(path)), 0);
    EXPECT_EQ(test::MaxDifference(decoded.samples, test::FfmpegDecode(path)), 1);
}

// Only the data chunk is MPEG audio: frames of another stream in a chunk after it are not
// decoded, and a data chunk of no frame at all is refused.
TEST(WavDecode, MpegDataEndsWithItsChunk) {
    const std::vector<uint8_t> mp3 = ReadBytes(test::Mp3Fixture("lame_info_gapless.mp3"));
    const std::vector<uint8_t> other = ReadBytes(test::Mp3Fixture("layer2_twolame.mp3"));
    test::Bytes chunks;
    chunks.Chunk("fmt ", test::FormatBody(85, 2, 44100, 1, 0))
        .Chunk("data", mp3)
        .Chunk("junk", other);
    const test::ScopedFolder dir;
    WriteBytes(dir / "mpeg.wav", test::RiffWave(chunks));
    CWavReader reader;
    ASSERT_TRUE(reader.Open(dir / "mpeg.wav"));
    EXPECT_EQ(reader.totalSamples, 22050u);
    ASSERT_TRUE(reader.PrepareRead());
    EXPECT_EQ(DrainReader(reader).samples.size(), 2u * 22050u);
    EXPECT_TRUE(reader.Warnings().empty());

    test::Bytes empty;
    empty.Chunk("fmt ", test::FormatBody(85, 2, 44100, 1, 0)).Chunk("data", {1, 2, 3, 4});
    WriteBytes(dir / "empty.wav", test::RiffWave(empty));
    CWavReader refused;
    EXPECT_FALSE(refused.Open(dir / "empty.wav"));
    EXPECT_FALSE(refused.OpenFailure().empty());
}

TEST(WavDecode, MpegLayer2DataUnderTag80) {
    CWavReader reader;
    ASSERT_TRUE(reader.Open(WavFixture("mpeg_layer2_mono.wav")));
    EXPECT_EQ(reader.formatTag, 80);
    EXPECT_EQ(reader.outChannels, 1);
    EXPECT_EQ(reader.sampleRate, 22050u);
    ASSERT_TRUE(reader.PrepareRead());
    const auto decoded = DrainReader(reader);
    ASSERT_FALSE(decoded.counts.empty());
    EXPECT_EQ(test::MaxDifference(decoded.samples,
                                  test::Mpg123Decode(WavFixture("mpeg_layer2_mono.wav"))),
              0);
}

}  // namespace
}  // namespace sonalto
