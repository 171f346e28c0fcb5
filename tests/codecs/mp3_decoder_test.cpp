#include "codecs/mp3_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <tuple>

#include "stream_test_support.h"

namespace sonalto {
namespace {

using namespace test;

// Where `reference` sits inside `ours`, or -1. The reference decoder drops the start-up
// samples, so the reference is a run somewhere near the start of our output.
long FindReference(const std::vector<int16_t>& ours, const std::vector<int16_t>& reference,
                   size_t maxOffset) {
    for (size_t offset = 0; offset <= maxOffset && offset + reference.size() <= ours.size();
         ++offset) {
        if (std::equal(reference.begin(), reference.end(), ours.begin() + offset)) {
            return static_cast<long>(offset);
        }
    }
    return -1;
}

struct Mp3Case {
    const char* file;
    int channels;
    int sampleRate;
    int channelMode;
    int samplesPerFrame;
    // Samples per channel our output has ahead of the reference decode: the reference
    // decoder drops its 529-sample decoder delay, plus the encoder delay (576) when the file
    // carries an Info/Xing header that states it.
    long startUpSamples;
    // The decoder's own total when the file has an Info/Xing header (equal to what is
    // decoded); otherwise the whole-seconds estimate, 0 for these quarter-second files.
    bool totalFromHeader;
};

void PrintTo(const Mp3Case& c, std::ostream* os) {
    *os << c.file;
}

class Mp3Reference : public testing::TestWithParam<Mp3Case> {};

TEST_P(Mp3Reference, DecodesLikeTheReferenceDecoderAfterItsStartUp) {
    const Mp3Case& c = GetParam();
    CMp3Decoder decoder;
    ASSERT_TRUE(decoder.Open(StreamFixture(c.file)));
    EXPECT_EQ(decoder.channels(), c.channels);
    EXPECT_EQ(decoder.sampleRate(), c.sampleRate);
    EXPECT_EQ(decoder.GetChannelMode(), c.channelMode);

    const DecodedStream decoded = DecodeAll(decoder, c.channels);
    EXPECT_TRUE(decoded.lastResult);
    EXPECT_EQ(decoded.endOfStream, 1);
    EXPECT_FALSE(decoded.monoWroteRight);
    for (int32_t count : decoded.counts) EXPECT_EQ(count, c.samplesPerFrame);
    const size_t decodedSamples = decoded.interleaved.size() / c.channels;
    EXPECT_EQ(decoder.totalSamples(), c.totalFromHeader ? decodedSamples : 0u);

    const std::vector<int16_t> reference =
        ReadSamples16(StreamFixture(std::string(c.file) + ".raw"));
    ASSERT_FALSE(reference.empty());
    const long offset = FindReference(decoded.interleaved, reference, 4000 * c.channels);
    EXPECT_EQ(offset, c.startUpSamples * c.channels) << "reference not found where expected";
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Mp3Reference,
    testing::Values(Mp3Case{"joint_stereo_44100.mp3", 2, 44100, 1, 1152, 1105, true},
                    Mp3Case{"stereo_22050.mp3", 2, 22050, 0, 576, 1105, true},
                    // Frames too small for an Info header: only the decoder delay differs.
                    Mp3Case{"mono_8000.mp3", 1, 8000, 3, 576, 529, false},
                    Mp3Case{"vbr_xing.mp3", 2, 44100, 1, 1152, 1105, true},
                    Mp3Case{"id3v1.mp3", 1, 22050, 3, 576, 529, false},
                    Mp3Case{"id3v2_junk_before_frame.mp3", 2, 22050, 0, 576, 529, false}),
    [](const auto& info) {
        std::string name = info.param.file;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

std::vector<uint8_t> Id3v2Header(uint32_t bodySize) {
    return {'I',
            'D',
            '3',
            3,
            0,
            0,
            static_cast<uint8_t>((bodySize >> 21) & 0x7F),
            static_cast<uint8_t>((bodySize >> 14) & 0x7F),
            static_cast<uint8_t>((bodySize >> 7) & 0x7F),
            static_cast<uint8_t>(bodySize & 0x7F)};
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int16_t> DecodeFile(const std::string& path, int channels) {
    CMp3Decoder decoder;
    EXPECT_TRUE(decoder.Open(path)) << path;
    return DecodeAll(decoder, channels).interleaved;
}

TEST(Mp3Decoder, FrameHeaderCandidates) {
    struct Case {
        uint8_t header[4];
        bool candidate;
    };
    const Case cases[] = {
        {{0xFF, 0xFB, 0x90, 0x04}, true},   // MPEG-1 Layer III
        {{0xFF, 0xE2, 0x10, 0x00}, true},   // MPEG 2.5 Layer III
        {{0xFF, 0xEA, 0x10, 0x00}, false},  // reserved version
        {{0xFF, 0xF9, 0x90, 0x00}, false},  // reserved layer
        {{0xFF, 0xFB, 0xF0, 0x00}, false},  // bad bit-rate index
        {{0xFF, 0xFB, 0x9C, 0x00}, false},  // reserved sampling rate
        {{0xFF, 0xFB, 0x90, 0x02}, false},  // reserved emphasis
        {{0xFF, 0xDB, 0x90, 0x00}, false},  // incomplete sync
        {{0xFE, 0xFB, 0x90, 0x00}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFrameHeaderCandidate(c.header), c.candidate)
            << std::hex << int(c.header[1]) << " " << int(c.header[2]) << " " << int(c.header[3]);
    }
}

TEST(Mp3Decoder, LengthEstimateCountsWholeSecondsOfTheFileLessTheId3v2Tag) {
    // 1,000,000 bytes at 128 kbit/s and 44100 Hz after a 4096-byte tag body:
    // (995894 x 8) / 128000 = 62 s.
    ScopedFolder dir;
    std::vector<uint8_t> file = Concat(Id3v2Header(4096), std::vector<uint8_t>(4096, 0));
    file = Concat(file, ReadBytes(StreamFixture("cbr128_no_info.mp3")));
    file.resize(1000000, 0);
    WriteBytes(dir / "long.mp3", file);

    CMp3Decoder decoder;
    ASSERT_TRUE(decoder.Open(dir / "long.mp3"));
    EXPECT_EQ(decoder.bitrate(), 128);
    EXPECT_EQ(decoder.totalSamples(), 62u * 44100u);
}

TEST(Mp3Decoder, SkipsALeadingAidHeader) {
    ScopedFolder dir;
    const std::vector<uint8_t> mp3 = ReadBytes(StreamFixture("cbr128_no_info.mp3"));
    // "AiD", 0x01, then the little-endian total length of the header (20 bytes).
    std::vector<uint8_t> header = {'A', 'i', 'D', 1, 20, 0};
    header.resize(20, 0xFF);
    WriteBytes(dir / "aid.mp3", Concat(header, mp3));
    WriteBytes(dir / "plain.mp3", mp3);

    const std::vector<int16_t> plain = DecodeFile(dir / "plain.mp3", 2);
    EXPECT_FALSE(plain.empty());
    EXPECT_EQ(DecodeFile(dir / "aid.mp3", 2), plain);
}

TEST(Mp3Decoder, TwoStreamsDecodeIndependentlyWhenReadsInterleave) {
    const std::string first = StreamFixture("joint_stereo_44100.mp3");
    const std::string second = StreamFixture("stereo_22050.mp3");
    const std::vector<int16_t> firstAlone = DecodeFile(first, 2);
    const std::vector<int16_t> secondAlone = DecodeFile(second, 2);

    CMp3Decoder a, b;
    ASSERT_TRUE(a.Open(first));
    ASSERT_TRUE(b.Open(second));
    std::vector<int16_t> aOut, bOut;
    std::vector<int16_t> left(kMaxChunkSamples), right(kMaxChunkSamples);
    bool aDone = false, bDone = false;
    for (int reads = 0; reads < 1000 && !(aDone && bDone); ++reads) {
        for (auto [decoder, out, done] : {std::tuple{&a, &aOut, &aDone}, {&b, &bOut, &bDone}}) {
            if (*done) continue;
            PcmChunk chunk{left.data(), right.data(), 0, 0};
            decoder->Read(chunk);
            *done = chunk.count == 0;
            for (int32_t i = 0; i < chunk.count; ++i) {
                out->push_back(left[i]);
                out->push_back(right[i]);
            }
        }
    }
    EXPECT_EQ(aOut, firstAlone);
    EXPECT_EQ(bOut, secondAlone);
}

TEST(Mp3Decoder, AttachDecodesFromTheCallersStreamAndLeavesItOpen) {
    ScopedFolder dir;
    const std::vector<uint8_t> mp3 = ReadBytes(StreamFixture("stereo_22050.mp3"));
    std::vector<uint8_t> container(64, 0x55);  // stands for a WAV header before the data
    WriteBytes(dir / "wrapped.wav", Concat(container, mp3));

    std::FILE* file = std::fopen((dir / "wrapped.wav").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fseek(file, 64, SEEK_SET), 0);
    std::vector<int16_t> attached;
    {
        CMp3Decoder decoder;
        ASSERT_TRUE(decoder.Attach(file, dir / "wrapped.wav"));
        EXPECT_EQ(decoder.sampleRate(), 22050);
        attached = DecodeAll(decoder, 2).interleaved;
    }
    // Still ours to use and close.
    EXPECT_EQ(std::fseek(file, 0, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(file), 0x55);
    std::fclose(file);
    EXPECT_EQ(attached, DecodeFile(StreamFixture("stereo_22050.mp3"), 2));

    CMp3Decoder decoder;
    EXPECT_FALSE(decoder.Attach(nullptr, "none"));
}

TEST(Mp3Decoder, Id3v1TagIsReadWithoutMovingTheStream) {
    const std::string path = StreamFixture("id3v1.mp3");
    const std::vector<int16_t> whole = DecodeFile(path, 1);

    CMp3Decoder decoder;
    ASSERT_TRUE(decoder.Open(path));
    std::vector<int16_t> samples(kMaxChunkSamples);
    PcmChunk chunk{samples.data(), nullptr, 0, 0};
    ASSERT_TRUE(decoder.Read(chunk));
    std::vector<int16_t> out(samples.begin(), samples.begin() + chunk.count);

    const std::array<uint8_t, 128>* tag = decoder.GetId3v1Tag();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tag->data()), 7), "TAGSong");
    EXPECT_EQ(decoder.GetId3v1Tag(), tag);  // kept, not read again

    const DecodedStream rest = DecodeAll(decoder, 1);
    out.insert(out.end(), rest.interleaved.begin(), rest.interleaved.end());
    EXPECT_EQ(out, whole);

    CMp3Decoder untagged;
    ASSERT_TRUE(untagged.Open(StreamFixture("mono_8000.mp3")));
    EXPECT_EQ(untagged.GetId3v1Tag(), nullptr);
}

TEST(Mp3Decoder, BrokenInputIsRefusedOrEndsEarly) {
    ScopedFolder dir;
    const std::vector<uint8_t> good = ReadBytes(StreamFixture("joint_stereo_44100.mp3"));
    std::mt19937 random(7);
    std::vector<uint8_t> noise(20000);
    for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
    const std::vector<uint8_t> wavHeader = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E',
                                            'f', 'm', 't', ' ', 16, 0, 0, 0, 1,   0,   1,   0};

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool mayOpen;
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"three_bytes", {0xFF, 0xFB, 0x90}, false},
        {"only_id3v2_tag", Concat(Id3v2Header(64), std::vector<uint8_t>(64, 0)), false},
        {"id3v2_claiming_huge_size", Concat(Id3v2Header(0x0FFFFFFF), good), false},
        {"wav_renamed", Concat(wavHeader, std::vector<uint8_t>(200, 0)), false},
        {"header_then_end", {good.begin(), good.begin() + 8}, false},
        {"truncated_mid_frame", {good.begin(), good.begin() + 1500}, true},
        {"truncated_half", {good.begin(), good.begin() + good.size() / 2}, true},
        {"noise", noise, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / (std::string(c.name) + ".mp3");
        WriteBytes(path, c.bytes);
        CMp3Decoder decoder;
        const bool opened = decoder.Open(path);
        if (!c.mayOpen) {
            EXPECT_FALSE(opened);
        }
        if (opened) {
            const DecodedStream decoded = DecodeAll(decoder, decoder.channels());
            EXPECT_LE(decoded.interleaved.size(), 2 * 100 * kMaxChunkSamples);
        }
    }
    CMp3Decoder missing;
    EXPECT_FALSE(missing.Open(dir / "missing.mp3"));
}

}  // namespace
}  // namespace sonalto
