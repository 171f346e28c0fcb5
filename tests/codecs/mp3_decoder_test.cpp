#include "codecs/decoders/mp3_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <tuple>

#include "mp3_reference.h"
#include "stream_test_support.h"

namespace sonalto {
namespace {

using namespace test;

// Both reference decoders are float or fixed-point designs of their own rounding: samples may
// differ from ours by one step, never more; lengths must be equal.
constexpr int kTolerance = 1;

struct Mp3Case {
    const char* file;  // under fixtures/mp3, or a path under fixtures/
    int channels;
    int sampleRate;
    int layer;
    bool ffmpegReads;  // ffmpeg reads no free-format stream, and trims a cut one its own way
    int mpg123Extra;   // samples per channel mpg123 decodes ahead of us (a VBRI frame)
    const char* warning = nullptr;
};

void PrintTo(const Mp3Case& c, std::ostream* os) {
    *os << c.file;
}

// The decoder's warnings as the command line prints them.
std::vector<std::string> WarningTexts(const CMp3Decoder& decoder) {
    std::vector<std::string> texts;
    for (const Reason& warning : decoder.warnings()) texts.push_back(EnglishText(warning));
    return texts;
}

std::string CasePath(const std::string& file) {
    if (file.find('/') != std::string::npos) return std::string(SONALTO_FIXTURES) + "/" + file;
    return Mp3Fixture(file);
}

class Mp3Reference : public testing::TestWithParam<Mp3Case> {};

// Every sample mpg123 (and ffmpeg, where it reads the file) decodes, no more, no fewer: encoder
// delay and padding trimmed where a LAME/Xing/Info header states them, nothing trimmed without.
TEST_P(Mp3Reference, DecodesWhatTheReferenceDecodersDecode) {
    const Mp3Case& c = GetParam();
    ASSERT_TRUE(RequireTool("mpg123"));
    ASSERT_TRUE(RequireTool("ffmpeg"));
    const std::string path = CasePath(c.file);
    CMp3Decoder decoder;
    ASSERT_TRUE(decoder.Open(path)) << decoder.OpenFailure();
    EXPECT_EQ(decoder.channels(), c.channels);
    EXPECT_EQ(decoder.sampleRate(), c.sampleRate);
    EXPECT_EQ(decoder.facts().layer, c.layer);

    const DecodedStream decoded = DecodeAll(decoder, c.channels);
    EXPECT_TRUE(decoded.lastResult);
    EXPECT_EQ(decoded.endOfStream, 1);
    EXPECT_FALSE(decoded.monoWroteRight);
    EXPECT_EQ(WarningTexts(decoder),
              c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    const std::size_t length = decoded.interleaved.size() / c.channels;
    EXPECT_EQ(decoder.facts().decodedSamples, length) << "the probe's length is the decode's";

    std::vector<int16_t> byMpg123 = Mpg123Decode(path);
    byMpg123.erase(byMpg123.begin(), byMpg123.begin() + c.mpg123Extra * c.channels);
    const int vsMpg123 = MaxDifference(decoded.interleaved, byMpg123);
    EXPECT_GE(vsMpg123, 0) << "mpg123: " << byMpg123.size() / c.channels << " samples, ours "
                           << length;
    EXPECT_LE(vsMpg123, kTolerance);
    if (c.ffmpegReads) {
        const std::vector<int16_t> byFfmpeg = FfmpegDecode(path);
        const int vsFfmpeg = MaxDifference(decoded.interleaved, byFfmpeg);
        EXPECT_GE(vsFfmpeg, 0) << "ffmpeg: " << byFfmpeg.size() / c.channels << " samples, ours "
                               << length;
        EXPECT_LE(vsFfmpeg, kTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Mp3Reference,
    testing::Values(Mp3Case{"layer2_twolame.mp3", 2, 44100, 2, true, 0},
                    Mp3Case{"layer2_ffmpeg_32000.mp3", 2, 32000, 2, true, 0},
                    Mp3Case{"free_format.mp3", 2, 44100, 3, false, 0},
                    Mp3Case{"mpeg25_11025.mp3", 1, 11025, 3, true, 0},
                    Mp3Case{"lame_info_gapless.mp3", 2, 44100, 3, true, 0},
                    Mp3Case{"vbr_xing.mp3", 2, 44100, 3, true, 0},
                    // mpg123 decodes the VBRI frame as a frame of silence; ffmpeg skips it.
                    Mp3Case{"vbr_vbri.mp3", 2, 44100, 3, true, 1152},
                    Mp3Case{"no_header_cbr.mp3", 2, 44100, 3, true, 0},
                    Mp3Case{"cut_frame.mp3", 2, 44100, 3, true, 0},
                    Mp3Case{"large_id3v2_two_frames.mp3", 2, 44100, 3, true, 0},
                    Mp3Case{"stream/joint_stereo_44100.mp3", 2, 44100, 3, true, 0},
                    Mp3Case{"stream/stereo_22050.mp3", 2, 22050, 3, true, 0},
                    Mp3Case{"stream/mono_8000.mp3", 1, 8000, 3, true, 0},
                    Mp3Case{"stream/id3v1.mp3", 1, 22050, 3, true, 0},
                    Mp3Case{"stream/id3v2_junk_before_frame.mp3", 2, 22050, 3, true, 0},
                    // Half of a LAME file: the delay trimmed at the start, nothing at the end.
                    Mp3Case{"realworld/cut_mp3.mp3", 1, 8000, 3, false, 0,
                            "source ends at 00:00 of 00:02"}),
    [](const auto& test) {
        std::string name = test.param.file;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

// The figures the list, the info command and the conversion share.
TEST(Mp3Decoder, PropertiesFollowTheHeadersAndTheWalkOverEveryFrame) {
    struct Case {
        const char* file;
        int32_t bitRate;
        bool variable;
        uint32_t totalSamples;
        int32_t encoderDelay;  // -1: no LAME header
    };
    const Case cases[] = {
        // LAME's Info header: the exact trimmed length, 0.5 s of the 0.5 s encoded.
        {"lame_info_gapless.mp3", 128, false, 22050, 576},
        // VBR: the average rate over the stream, not the first frame's.
        {"vbr_xing.mp3", 140, true, 22050, 576},
        {"vbr_vbri.mp3", 141, true, 24192, -1},
        // No header, constant rate: whole seconds of the file's size, but never 0 seconds for a
        // stream shorter than one: its exact length then.
        {"no_header_cbr.mp3", 128, false, 24192, -1},
        // Free format: the rate from the frame's length; its length exact.
        {"free_format.mp3", 401, false, 12672, -1},
        // Mono and stereo frames of 64 and 128 kbit/s: the average, and the exact length.
        {"mode_switch.mp3", 98, true, 24192, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CMp3Decoder decoder;
        ASSERT_TRUE(decoder.Open(Mp3Fixture(c.file)));
        EXPECT_EQ(decoder.bitrate(), c.bitRate);
        EXPECT_EQ(decoder.facts().variableBitRate, c.variable);
        EXPECT_EQ(decoder.totalSamples(), c.totalSamples);
        EXPECT_EQ(decoder.facts().encoderDelay, c.encoderDelay);
    }
}

TEST(Mp3Decoder, LengthEstimateCountsWholeSecondsOfTheFileLessTheId3v2Tag) {
    // A constant 128 kbit/s stream of 3.5 s after a 4096-byte tag: (file - 4106) x 8 / 128000 =
    // 3 whole seconds, within a second of the exact length, so the estimate stands.
    ScopedFolder dir;
    const std::vector<uint8_t> half = ReadBytes(Mp3Fixture("no_header_cbr.mp3"));
    // Sized first and then filled in: growing a braced vector trips GCC 12's -Warray-bounds at
    // -O3 (a false alarm inside std::vector's move of the old elements).
    std::vector<uint8_t> file(4106, 0);
    const uint8_t header[] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0x20, 0};  // 4096-byte body
    std::copy(std::begin(header), std::end(header), file.begin());
    for (int copy = 0; copy < 7; ++copy) file.insert(file.end(), half.begin(), half.end());
    WriteBytes(dir / "long.mp3", file);
    CMp3Decoder decoder;
    ASSERT_TRUE(decoder.Open(dir / "long.mp3"));
    EXPECT_EQ(decoder.bitrate(), 128);
    EXPECT_EQ(decoder.totalSamples(), ((file.size() - 4106) * 8 / 128000) * 44100);
    EXPECT_FALSE(decoder.lengthStated());
    EXPECT_EQ(decoder.facts().decodedSamples, 7u * 24192u);

    // The same stream followed by as many bytes of junk again: the estimate is plainly wrong,
    // and the exact length stands instead.
    file.resize(file.size() * 2, 0x20);
    WriteBytes(dir / "junk.mp3", file);
    CMp3Decoder junk;
    ASSERT_TRUE(junk.Open(dir / "junk.mp3"));
    EXPECT_EQ(junk.totalSamples(), 7u * 24192u);
    EXPECT_TRUE(junk.lengthStated());
}

// A change of format mid-stream keeps the first frame's format, loses no audio and says so.
TEST(Mp3Decoder, FormatChangesKeepTheFirstFormatAndWarn) {
    ASSERT_TRUE(RequireTool("mpg123"));
    {
        // Mono, stereo, mono, stereo (5 frames each, the last 6): stereo frames mixed down,
        // as mpg123's own mono mix does. The first frame after each change overlaps with the
        // other layout's filter state, which the two ways of decoding hold differently.
        CMp3Decoder decoder;
        ASSERT_TRUE(decoder.Open(Mp3Fixture("mode_switch.mp3")));
        EXPECT_EQ(decoder.channels(), 1);
        const DecodedStream decoded = DecodeAll(decoder, 1);
        EXPECT_EQ(decoded.interleaved.size(), 21u * 1152u);
        const std::vector<int16_t> mixed = Mpg123Decode(Mp3Fixture("mode_switch.mp3"), "-m");
        ASSERT_EQ(mixed.size(), decoded.interleaved.size());
        for (std::size_t frame = 0; frame < 21; ++frame) {
            if (frame == 5 || frame == 10 || frame == 15) continue;
            EXPECT_LE(MaxDifference(decoded.interleaved, mixed, frame * 1152, (frame + 1) * 1152),
                      kTolerance)
                << "frame " << frame;
        }
        EXPECT_EQ(WarningTexts(decoder),
                  (std::vector<std::string>{"the stream changes from mono to stereo at 00:00",
                                            "the stream changes from stereo to mono at 00:00",
                                            "the stream changes from mono to stereo at 00:00"}));
    }
    {
        // 10 frames at 44100 Hz, then 12 at 48000 Hz resampled to 44100 Hz.
        CMp3Decoder decoder;
        ASSERT_TRUE(decoder.Open(Mp3Fixture("rate_switch.mp3")));
        EXPECT_EQ(decoder.sampleRate(), 44100);
        const DecodedStream decoded = DecodeAll(decoder, 2);
        const std::size_t length = decoded.interleaved.size() / 2;
        EXPECT_NEAR(double(length), 10 * 1152 + 12 * 1152 * 44100.0 / 48000, 2.0);
        const std::vector<int16_t> byMpg123 = Mpg123Decode(Mp3Fixture("rate_switch.mp3"));
        EXPECT_LE(MaxDifference(decoded.interleaved, byMpg123, 0, 10 * 1152 * 2), kTolerance);
        EXPECT_EQ(
            WarningTexts(decoder),
            (std::vector<std::string>{"the stream changes from 44100 Hz to 48000 Hz at 00:00"}));
    }
}

std::vector<float> Floats(const std::string& bytes) {
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// Asked for floats, the decoder hands over libmpg123's own float samples: bit for bit what
// mpg123 writes with -e f32, trimmed the same way, for every layer and MPEG version.
TEST(Mp3Decoder, FloatOutputIsExactlyMpg123sFloatDecode) {
    ASSERT_TRUE(RequireTool("mpg123"));
    for (const char* file : {"lame_info_gapless.mp3", "vbr_xing.mp3", "layer2_twolame.mp3",
                             "mpeg25_11025.mp3", "cut_frame.mp3", "stream/mono_8000.mp3"}) {
        SCOPED_TRACE(file);
        const std::string path = CasePath(file);
        CMp3Decoder decoder;
        decoder.SetFloatOutput(true);
        ASSERT_TRUE(decoder.Open(path)) << decoder.OpenFailure();
        const auto decoded = DecodeAll<float>(decoder, decoder.channels());
        EXPECT_TRUE(decoded.lastResult);
        EXPECT_FALSE(decoded.monoWroteRight);
        const std::vector<float> byMpg123 =
            Floats(RunCommand("mpg123 -q -e f32 -s " + ShellQuote(path)).out);
        ASSERT_EQ(decoded.interleaved.size(), byMpg123.size());
        EXPECT_EQ(std::memcmp(decoded.interleaved.data(), byMpg123.data(),
                              byMpg123.size() * sizeof(float)),
                  0);
        EXPECT_EQ(decoder.facts().decodedSamples, byMpg123.size() / decoder.channels());
    }
}

// The format changes mid-stream go through the same conversions in float: as long as the
// 16-bit decode and as warned about; up to the change of rate within its rounding, the resampled
// rest close to it (the float filter keeps the peaks that the 16-bit one clips).
TEST(Mp3Decoder, FloatOutputFollowsFormatChanges) {
    const struct {
        const char* file;
        int channels;
        std::size_t exactFrames;  // per channel, before a change of rate
    } cases[] = {{"mode_switch.mp3", 1, 21 * 1152}, {"rate_switch.mp3", 2, 10 * 1152}};
    for (const auto& [file, channels, exactFrames] : cases) {
        SCOPED_TRACE(file);
        CMp3Decoder narrow;
        ASSERT_TRUE(narrow.Open(Mp3Fixture(file)));
        const std::vector<int16_t> samples = DecodeAll(narrow, channels).interleaved;
        CMp3Decoder wide;
        wide.SetFloatOutput(true);
        ASSERT_TRUE(wide.Open(Mp3Fixture(file)));
        const std::vector<float> floats = DecodeAll<float>(wide, channels).interleaved;
        ASSERT_EQ(floats.size(), samples.size());
        EXPECT_EQ(wide.warnings(), narrow.warnings());
        double most = 0;
        double signal = 0;
        double error = 0;
        for (std::size_t i = 0; i < floats.size(); ++i) {
            const double scaled = std::clamp(double(floats[i]) * 32768.0, -32768.0, 32767.0);
            const double difference = scaled - samples[i];
            if (i < exactFrames * channels) {
                most = std::max(most, std::abs(difference));
            } else {
                signal += scaled * scaled;
                error += difference * difference;
            }
        }
        EXPECT_LE(most, 1.0);
        if (error > 0) {
            EXPECT_GT(10 * std::log10(signal / error), 40.0);
        }
    }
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

// A stream that switches among several rates and layouts decodes the same whatever number of
// filters the decoder keeps, and again the same when the decoder opens it a second time with the
// filters it kept from the first.
TEST(Mp3Decoder, KeptFiltersChangeNothingInWhatIsDecoded) {
    ScopedFolder dir;
    const std::vector<uint8_t> at44100 = ReadBytes(Mp3Fixture("no_header_cbr.mp3"));
    const std::vector<uint8_t> at22050 = ReadBytes(StreamFixture("stereo_22050.mp3"));
    const std::vector<uint8_t> at11025 = ReadBytes(Mp3Fixture("mpeg25_11025.mp3"));
    const std::vector<uint8_t> at8000 = ReadBytes(StreamFixture("mono_8000.mp3"));
    std::vector<uint8_t> mixed = at44100;
    for (const auto* part : {&at22050, &at11025, &at44100, &at8000, &at22050, &at11025}) {
        mixed = Concat(mixed, *part);
    }
    const std::string path = dir / "mixed.mp3";
    WriteBytes(path, mixed);

    CMp3Decoder many;
    ASSERT_TRUE(many.Open(path));
    ASSERT_EQ(many.sampleRate(), 44100);
    const std::vector<int16_t> first = DecodeAll(many, 2).interleaved;
    const std::vector<std::string> warnings = WarningTexts(many);
    EXPECT_EQ(warnings.back(), "the stream changes format 6 times in all");
    ASSERT_TRUE(many.Open(path));
    EXPECT_EQ(DecodeAll(many, 2).interleaved, first);
    EXPECT_EQ(WarningTexts(many), warnings);

    CMp3Decoder one(1);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(one.Open(path));
        EXPECT_EQ(DecodeAll(one, 2).interleaved, first) << "pass " << pass;
    }
}

// A file cut short of what its Xing header states: the length is what is there, and decoding
// it warns that the stream ends early.
TEST(Mp3Decoder, StreamShorterThanItsHeaderWarns) {
    ScopedFolder dir;
    std::vector<uint8_t> bytes = ReadBytes(Mp3Fixture("vbr_xing.mp3"));
    bytes.resize(bytes.size() / 2);
    WriteBytes(dir / "cut.mp3", bytes);
    CMp3Decoder decoder;
    ASSERT_TRUE(decoder.Open(dir / "cut.mp3"));
    EXPECT_EQ(decoder.facts().statedSamples, 22050u);
    EXPECT_LT(decoder.totalSamples(), 15000u);
    const DecodedStream decoded = DecodeAll(decoder, 2);
    EXPECT_EQ(decoded.interleaved.size() / 2, decoder.totalSamples());
    EXPECT_EQ(WarningTexts(decoder), std::vector<std::string>{"source ends at 00:00 of 00:00"});
}

TEST(Mp3Decoder, SkipsALeadingAidHeader) {
    ScopedFolder dir;
    const std::vector<uint8_t> mp3 = ReadBytes(Mp3Fixture("no_header_cbr.mp3"));
    // "AiD", 0x01, then the little-endian total length of the header (20 bytes).
    std::vector<uint8_t> header = {'A', 'i', 'D', 1, 20, 0};
    header.resize(20, 0xFF);
    WriteBytes(dir / "aid.mp3", Concat(header, mp3));
    const std::vector<int16_t> plain = DecodeFile(Mp3Fixture("no_header_cbr.mp3"), 2);
    EXPECT_FALSE(plain.empty());
    EXPECT_EQ(DecodeFile(dir / "aid.mp3", 2), plain);
}

TEST(Mp3Decoder, TwoStreamsDecodeIndependentlyWhenReadsInterleave) {
    const std::string first = Mp3Fixture("lame_info_gapless.mp3");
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

// The WAV reader's use: a stream it owns, from the data chunk's first byte, for the chunk's
// size only; whatever follows the data is not fed to the decoder.
TEST(Mp3Decoder, AttachDecodesARangeOfTheCallersStreamAndLeavesItOpen) {
    ScopedFolder dir;
    const std::vector<uint8_t> mp3 = ReadBytes(Mp3Fixture("lame_info_gapless.mp3"));
    std::vector<uint8_t> container(64, 0x55);  // stands for a WAV header before the data
    std::vector<uint8_t> after = ReadBytes(StreamFixture("stereo_22050.mp3"));  // more frames
    WriteBytes(dir / "wrapped.wav", Concat(Concat(container, mp3), after));

    std::FILE* file = std::fopen((dir / "wrapped.wav").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fseek(file, 64, SEEK_SET), 0);
    std::vector<int16_t> attached;
    {
        CMp3Decoder decoder;
        ASSERT_TRUE(decoder.Attach(file, dir / "wrapped.wav", static_cast<int64_t>(mp3.size())));
        EXPECT_EQ(decoder.sampleRate(), 44100);
        EXPECT_EQ(decoder.totalSamples(), 22050u);
        attached = DecodeAll(decoder, 2).interleaved;
    }
    // Still ours to use and close.
    EXPECT_EQ(std::fseek(file, 0, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(file), 0x55);
    std::fclose(file);
    EXPECT_EQ(attached, DecodeFile(Mp3Fixture("lame_info_gapless.mp3"), 2));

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
    const std::vector<uint8_t> tag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 64};

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool mayOpen;
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"three_bytes", {0xFF, 0xFB, 0x90}, false},
        {"only_id3v2_tag", Concat(tag, std::vector<uint8_t>(64, 0)), false},
        {"id3v2_claiming_huge_size", Concat({'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}, good),
         false},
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
            EXPECT_FALSE(decoder.OpenFailure().empty());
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
