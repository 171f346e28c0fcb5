// What the WAV reader accepts, how it walks the chunks, and how single samples of each width
// come out; all files are built byte by byte here.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "codecs/wav/wav_reader.h"
#include "wav_test_support.h"

namespace sonalto {
namespace {

using test::Bytes;
using test::DrainReader;
using test::FormatBody;
using test::PcmWave;
using test::RiffWave;
using test::ScopedFolder;
using test::WriteBytes;

// gtest makes a new fixture for each test, but within a test every OpenBytes call uses the same
// path and the same reader. Tests that loop over cases therefore also rely on Open starting
// afresh, after a file that was read as well as after one that was refused.
class WavHeader : public testing::Test {
  protected:
    // Writes `bytes` as a .wav file and opens it.
    bool OpenBytes(const std::vector<uint8_t>& bytes) {
        const std::string path = dir_ / "case.wav";
        WriteBytes(path, bytes);
        return reader_.Open(path);
    }

    // Declared before reader_, so it is destroyed after it: the reader goes first, while the
    // folder object still exists.
    ScopedFolder dir_;
    CWavReader reader_;
};

// Stores the exact bit pattern, so NaN and the infinities arrive unchanged. 0.5f is 0x3F000000 and
// becomes the bytes 00 00 00 3F.
std::vector<uint8_t> FloatBytes(float value) {
    return Bytes().U32(std::bit_cast<uint32_t>(value));
}

std::vector<uint8_t> DoubleBytes(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    // The low half goes first, as a little-endian 64-bit value needs: -1.0 gives six zero bytes,
    // then F0 BF.
    return Bytes().U32(static_cast<uint32_t>(bits)).U32(static_cast<uint32_t>(bits >> 32));
}

TEST_F(WavHeader, ConvertsOneSampleOfEachWidth) {
    struct Case {
        const char* what;
        uint16_t tag, bits;
        std::vector<uint8_t> sample;
        // A double holds every int16_t, int32_t and float value exactly, so one field serves all
        // kinds and can be compared for equality.
        double expected;  // the delivered sample: int16_t, int32_t (24, 32 bits) or float
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Stored bytes are little-endian: 11 22 33 is 0x332211, and 00 00 80 is 0x800000, which
    // sign-extends to -8388608. The double case expects double(0.1f), because 0.1 rounded to a
    // float and widened again is no longer equal to 0.1.
    const Case cases[] = {
        {"pcm16", 1, 16, Bytes().U16(0x8001), -32767},
        {"pcm24 keeps every byte", 1, 24, {0x11, 0x22, 0x33}, 0x332211},
        {"pcm24 negative", 1, 24, {0x00, 0x00, 0x80}, -8388608},
        {"pcm32 300 x 65536", 1, 32, Bytes().U32(19660800), 19660800},
        {"pcm32 -65537", 1, 32, Bytes().U32(static_cast<uint32_t>(-65537)), -65537},
        {"float 0.5", 3, 32, FloatBytes(0.5f), 0.5},
        {"float -1.0", 3, 32, FloatBytes(-1.0f), -1.0},
        {"float 2.0 is kept", 3, 32, FloatBytes(2.0f), 2.0},
        {"float +inf is full scale", 3, 32, FloatBytes(inf), 1.0},
        {"float -inf is full scale", 3, 32, FloatBytes(-inf), -1.0},
        {"float NaN is silence", 3, 32, FloatBytes(nan), 0},
        {"double 0.1 to the nearest float", 3, 64, DoubleBytes(0.1), double(0.1f)},
        {"double -1.0", 3, 64, DoubleBytes(-1.0), -1.0},
        {"a-law 0xD5", 6, 8, {0xD5}, 8},
        {"mu-law 0x00", 7, 8, {0x00}, -32124},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(OpenBytes(PcmWave(1, c.bits, c.sample, c.tag))) << c.what;
        ASSERT_TRUE(reader_.PrepareRead()) << c.what;
        std::vector<double> decoded;
        // DrainReader allocates its buffers by the template argument, so that type has to match
        // what the reader delivers. Float is asked about first because its samples are 32 bits
        // wide as well.
        if (reader_.outFloating) {
            for (float s : DrainReader<float>(reader_).samples) decoded.push_back(s);
        } else if (reader_.outBits > 16) {
            for (int32_t s : DrainReader<int32_t>(reader_).samples) decoded.push_back(s);
        } else {
            for (int16_t s : DrainReader(reader_).samples) decoded.push_back(s);
        }
        // Comparing whole vectors also checks that exactly one sample came out. A NaN let through
        // would fail here, since it equals nothing.
        EXPECT_EQ(decoded, std::vector<double>{c.expected}) << c.what;
    }
}

// 8-bit WAV samples are unsigned with silence at 128, and they are expected to pass through
// without being re-centred or widened.
TEST_F(WavHeader, EightBitMonoArrivesAsStored) {
    ASSERT_TRUE(OpenBytes(PcmWave(1, 8, {0, 128, 255, 7})));
    EXPECT_EQ(reader_.outBits, 8);
    ASSERT_TRUE(reader_.PrepareRead());
    EXPECT_EQ(DrainReader<uint8_t>(reader_).samples, (std::vector<uint8_t>{0, 128, 255, 7}));
}

TEST_F(WavHeader, AcceptsOrRefusesFormats) {
    // With tag 0xFFFE this makes a 16-byte format chunk that has no extension at all, so that case
    // is refused for lack of a subformat, not for the tag as such.
    const auto pcm = [](uint16_t tag, uint16_t channels, uint16_t bits) {
        return RiffWave(
            Bytes()
                .Chunk("fmt ", FormatBody(tag, channels, 8000, channels * bits / 8, bits))
                .Chunk("data", std::vector<uint8_t>(64)));
    };
    const auto adpcm = [](uint16_t tag, uint16_t channels, uint16_t blockAlign,
                          uint16_t samplesPerBlock, const std::vector<uint8_t>& tail = {}) {
        Bytes fmt = FormatBody(tag, channels, 8000, blockAlign, 4);
        if (tag == 17) fmt.U16(2).U16(samplesPerBlock);
        if (tag == 2) fmt.U16(static_cast<uint16_t>(4 + tail.size())).U16(samplesPerBlock);
        fmt.Raw(tail);
        return RiffWave(Bytes().Chunk("fmt ", fmt).Chunk("data", std::vector<uint8_t>(64)));
    };
    // The number of coefficient pairs (1), then the pair 256, 0.
    const std::vector<uint8_t> oneMsPair = Bytes().U16(1).U16(256).U16(0);
    // The 130 data bytes are two blocks of 65.
    const auto gsm = [](uint16_t channels, uint16_t blockAlign, uint16_t samplesPerBlock) {
        Bytes fmt = FormatBody(49, channels, 8000, blockAlign, 0);
        fmt.U16(2).U16(samplesPerBlock);
        return RiffWave(Bytes().Chunk("fmt ", fmt).Chunk("data", std::vector<uint8_t>(130)));
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool opens;
    };
    // Several cases sit just past a limit. An IMA block header takes 4 bytes per channel, so 7 is
    // one short for stereo; an MS one takes 7, so 13 is one short of 14. The MS header already
    // carries two samples, which rules out 1 per block. The MS case that states 7 pairs would need
    // 28 bytes of them, where 4 follow.
    const Case cases[] = {
        {"pcm 16-bit 8 channels", pcm(1, 8, 16), true},
        {"pcm 9 channels", pcm(1, 9, 16), false},
        {"pcm 0 channels", pcm(1, 0, 16), false},
        {"pcm 12-bit", pcm(1, 1, 12), false},
        {"extensible tag 0xFFFE", pcm(0xFFFE, 2, 16), false},
        {"unknown tag 0x0040", pcm(0x40, 1, 16), false},
        {"float 8 channels", pcm(3, 8, 32), true},
        {"float 9 channels", pcm(3, 9, 32), false},
        {"a-law stereo", pcm(6, 2, 8), true},
        {"a-law 3 channels", pcm(6, 3, 8), false},
        {"mu-law 0 channels", pcm(7, 0, 8), false},
        {"ima stereo", adpcm(17, 2, 2048, 4089), true},
        {"ima 3 channels", adpcm(17, 3, 2048, 4089), false},
        {"ima 0 channels", adpcm(17, 0, 2048, 4089), false},
        {"ima blockAlign 0", adpcm(17, 1, 0, 505), false},
        {"ima block shorter than its stereo header", adpcm(17, 2, 7, 1), false},
        {"ima 0 samples per block", adpcm(17, 1, 256, 0), false},
        {"ms mono", adpcm(2, 1, 256, 500, oneMsPair), true},
        {"ms block shorter than its stereo header", adpcm(2, 2, 13, 2, oneMsPair), false},
        {"ms 1 sample per block", adpcm(2, 1, 256, 1, oneMsPair), false},
        {"ms no coefficient pairs", adpcm(2, 1, 256, 500, Bytes().U16(0)), false},
        {"ms pairs beyond the chunk", adpcm(2, 1, 256, 500, Bytes().U16(7).U16(256).U16(0)), false},
        {"gsm mono", gsm(1, 65, 320), true},
        {"gsm blockAlign 64", gsm(1, 64, 320), false},
        {"gsm 160 samples per block", gsm(1, 65, 160), false},
        {"gsm 3 channels", gsm(3, 65, 320), false},
        {"data before fmt",
         RiffWave(Bytes()
                      .Chunk("data", std::vector<uint8_t>(4))
                      .Chunk("fmt ", FormatBody(1, 1, 8000, 2, 16))),
         false},
        {"no data chunk", RiffWave(Bytes().Chunk("fmt ", FormatBody(1, 1, 8000, 2, 16))), false},
        {"RIFX byte order", Bytes().Text("RIFX").U32(4).Text("WAVE"), false},
        {"RIFF of another type", Bytes().Text("RIFF").U32(4).Text("AVI "), false},
    };
    for (const auto& c : cases) {
        // EXPECT keeps the loop going, so one wrong verdict does not hide the others.
        EXPECT_EQ(OpenBytes(c.file), c.opens) << c.what;
    }
}

TEST_F(WavHeader, RefusesFloatOfOtherWidthsAtPrepareRead) {
    // Open takes 24-bit float without complaint, and the refusal comes from PrepareRead. A caller
    // has to check both results before reading.
    ASSERT_TRUE(OpenBytes(PcmWave(1, 24, std::vector<uint8_t>(6), 3)));
    EXPECT_FALSE(reader_.PrepareRead());
}

TEST_F(WavHeader, WalksPastListChunksPadBytesAndStrayBytes) {
    const std::vector<uint8_t> samples = Bytes().U16(1).U16(2).U16(3);
    Bytes chunks;
    // This body is 15 bytes long and gets no pad byte, so "fmt " starts at once, while the
    // odd-sized chunk below does have its pad. The walk has to find the next identifier in both
    // cases.
    chunks.Chunk("LIST", Bytes().Text("INFOISFT").U32(3).Text("ab").U8(0));
    chunks.Chunk("fmt ", FormatBody(1, 1, 8000, 2, 16));
    chunks.Chunk("odd ", {1, 2, 3}).U8(0);  // odd size, then its pad byte
    chunks.U8(0x7F).U8(' ');                // bytes that cannot start an identifier
    chunks.Chunk("data", samples);
    ASSERT_TRUE(OpenBytes(RiffWave(chunks)));
    EXPECT_EQ(reader_.totalSamples, 3u);
    ASSERT_TRUE(reader_.PrepareRead());
    EXPECT_EQ(DrainReader(reader_).samples, (std::vector<int16_t>{1, 2, 3}));
}

TEST_F(WavHeader, DataSizeZeroRunsToTheEndOfTheFile) {
    Bytes chunks;
    // The size field says 0 although 12 bytes of samples follow.
    chunks.Chunk("fmt ", FormatBody(1, 2, 8000, 4, 16)).Text("data").U32(0);
    chunks.U16(1).U16(2).U16(3).U16(4).U16(5).U16(6);
    ASSERT_TRUE(OpenBytes(RiffWave(chunks)));
    // The reader replaces the stated 0 by the bytes left in the file: 12, or 3 frames of 4 bytes.
    EXPECT_EQ(reader_.dataSize, 12u);
    EXPECT_EQ(reader_.totalSamples, 3u);
    ASSERT_TRUE(reader_.PrepareRead());
    EXPECT_EQ(DrainReader(reader_).samples, (std::vector<int16_t>{1, 2, 3, 4, 5, 6}));
}

// The whole contract of a read call on a long stereo file: whole chunks, a short last one,
// then count 0 with the end flag and a failure result.
TEST_F(WavHeader, DeliversWholeChunksThenEndsTheStream) {
    // A million bytes at 4 per stereo frame are 250000 frames.
    ASSERT_TRUE(OpenBytes(PcmWave(2, 16, std::vector<uint8_t>(1'000'000))));
    EXPECT_EQ(reader_.totalSamples, 250000u);
    EXPECT_EQ(reader_.outChannels, 2);
    ASSERT_TRUE(reader_.PrepareRead());
    std::vector<int16_t> left(kMaxChunkSamples), right(kMaxChunkSamples);
    // The same chunk goes into every call, so after the loop it still holds the count and end flag
    // of the call that failed.
    PcmChunk chunk{left.data(), right.data(), 0, 0};
    int64_t total = 0;
    int calls = 0;
    while (reader_.ReadChunk(chunk)) {
        ++calls;
        total += chunk.count;
        // Skips the call that reaches the total, as only the last chunk may be short.
        if (total < 250000) {
            EXPECT_EQ(chunk.count, kMaxChunkSamples);
        }
        // The short last chunk does not carry the end flag; the end shows only on the call after
        // it.
        EXPECT_EQ(chunk.endOfStream, 0);
    }
    EXPECT_EQ(total, 250000);
    EXPECT_EQ(calls, 218);  // 217 x 1152 + 16
    EXPECT_EQ(chunk.count, 0);
    EXPECT_EQ(chunk.endOfStream, 1);
}

// A read cut off by the end of the data: a begun frame counts, its missing samples are
// silence; mono counts whole samples except for 24-bit data.
TEST_F(WavHeader, CountsPartialFramesAtTheEndOfTruncatedData) {
    struct Case {
        const char* what;
        uint16_t channels, bits;
        std::vector<uint8_t> data;
        std::vector<int32_t> expected;
    };
    // In the stereo cases the frame 5, 6 is whole and 7 begins another, whose right sample becomes
    // 0; the lone byte 9 is dropped, not delivered as a value. In the 24-bit case 0, 1, 0 is
    // 0x000100 = 256, and the single byte left over still counts as a sample.
    const Case cases[] = {
        {"16-bit stereo, right sample missing", 2, 16, Bytes().U16(5).U16(6).U16(7), {5, 6, 7, 0}},
        {"16-bit stereo, half a right sample",
         2,
         16,
         Bytes().U16(5).U16(6).U16(7).U8(9),
         {5, 6, 7, 0}},
        {"16-bit mono, odd byte dropped", 1, 16, Bytes().U16(5).U8(9), {5}},
        {"24-bit mono, partial sample counts", 1, 24, {0, 1, 0, 0}, {256, 0}},
        {"32-bit mono, partial sample dropped", 1, 32, Bytes().U32(0x50000).U16(0), {0x50000}},
    };
    for (const auto& c : cases) {
        // The data chunk claims whole frames; the file ends early.
        std::vector<uint8_t> file = PcmWave(c.channels, c.bits, std::vector<uint8_t>(64));
        // Removes the 64 placeholder bytes but leaves the header, whose data size still says 64.
        // The shorter case data appended next then looks like a file that was cut off.
        file.resize(file.size() - 64);
        file.insert(file.end(), c.data.begin(), c.data.end());
        ASSERT_TRUE(OpenBytes(file)) << c.what;
        ASSERT_TRUE(reader_.PrepareRead());
        std::vector<int32_t> samples;
        bool ended = false;
        // Samples of both widths are collected as int32_t, so one expected vector type serves
        // every case.
        if (c.bits > 16) {
            const auto decoded = DrainReader<int32_t>(reader_);
            samples = decoded.samples;
            ended = decoded.endOfStream;
        } else {
            const auto decoded = DrainReader(reader_);
            samples.assign(decoded.samples.begin(), decoded.samples.end());
            ended = decoded.endOfStream;
        }
        EXPECT_EQ(samples, c.expected) << c.what;
        EXPECT_TRUE(ended) << c.what;
    }
}

TEST_F(WavHeader, LengthOfBlockEncodings) {
    Bytes gsmFmt = FormatBody(49, 1, 8000, 65, 0);
    gsmFmt.U16(2).U16(320);
    // The blocks are there (zeros): a length never exceeds what the file holds.
    std::vector<uint8_t> gsm = RiffWave(Bytes().Chunk("fmt ", gsmFmt).Text("data").U32(6500));
    gsm.resize(gsm.size() + 6500);
    ASSERT_TRUE(OpenBytes(gsm));
    EXPECT_EQ(reader_.totalSamples, 32000u);

    Bytes msFmt = FormatBody(2, 2, 8000, 1024, 4);
    msFmt.U16(8).U16(1012).U16(1).U16(256).U16(0);
    // Ten blocks of 1024 bytes with 1012 frames each make 10120. The channel count does not enter
    // again, because samples per block are counted per channel.
    std::vector<uint8_t> ms = RiffWave(Bytes().Chunk("fmt ", msFmt).Text("data").U32(10240));
    ms.resize(ms.size() + 10240);
    ASSERT_TRUE(OpenBytes(ms));
    EXPECT_EQ(reader_.totalSamples, 10120u);
    // Cut to half its blocks: the length of what is there, and the stated one in a warning.
    ms.resize(ms.size() - 5120);
    ASSERT_TRUE(OpenBytes(ms));
    EXPECT_EQ(reader_.totalSamples, 5060u);
    // ASSERT, because the next line reads the first warning and must not index an empty list.
    ASSERT_EQ(reader_.Warnings().size(), 1u);
    // At 8000 Hz, 5060 frames last 0.63 s and 10120 last 1.27 s; whole seconds rounded down give
    // 00:00 and 00:01.
    EXPECT_EQ(EnglishText(reader_.Warnings()[0]), "source ends at 00:00 of 00:01");
}

}  // namespace
}  // namespace sonalto
