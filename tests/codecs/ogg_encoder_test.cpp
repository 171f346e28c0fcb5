/*
 * Encodes PCM through COggEncoder into real files in a temporary folder, then judges them with
 * outside tools and by reading their bytes. EncodeFile carries the call order the encoder needs:
 * Open, Setup, AddComments, WriteHeaders, Encode for each chunk, Encode with null buffers and
 * count 0 to end the stream, then Close. The stream tests decode the result and compare length,
 * signal and silence, while the comment tests encode no samples and read back the tags. The last
 * tests use the encoder directly, to reuse one object, to call it out of order and to write to a
 * device that is full.
 */
#include "codecs/encoders/ogg_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

#include "codecs/pcm_chunk.h"
#include "encoder_test_support.h"

namespace sonalto {
namespace {

using test::RunCommand;
using test::ShellQuote;

// Encodes the planar signal in chunks the size the OGG decoder delivers, ends the stream and
// closes; true when every step succeeded.
bool EncodeFile(const std::string& path, int32_t rate, int32_t channels, int32_t bitRate,
                const std::vector<int16_t>& left, const std::vector<int16_t>* right,
                const TagTexts& texts = {}) {
    // A failed Open or Setup returns at once, while later failures are gathered in ok, so the
    // stream is still ended and closed. With 2500 samples the loop passes 1024, 1024 and 452; with
    // an empty left vector it does not run, and the file holds just the headers and the end of the
    // stream.
    COggEncoder encoder;
    if (!encoder.Open(path) || !encoder.Setup(rate, channels, bitRate)) return false;
    encoder.AddComments(texts);
    bool ok = encoder.WriteHeaders();
    constexpr std::size_t kChunk = 1024;
    for (std::size_t done = 0; done < left.size(); done += kChunk) {
        const auto count = static_cast<int32_t>(std::min(kChunk, left.size() - done));
        // Encode stands before "&& ok" so that it is still called after an earlier failure; the
        // other way round, short-circuiting would skip the remaining chunks.
        ok =
            encoder.Encode(left.data() + done, right ? right->data() + done : nullptr, count) && ok;
    }
    ok = encoder.Encode(nullptr, nullptr, 0) && ok;
    return encoder.Close() && ok;
}

// Decodes with oggdec, which trims the last page to its granule position as the format
// requires, into planar 16-bit channels.
std::vector<std::vector<int16_t>> DecodeWithOggDec(const std::string& path, int32_t channels) {
    // -R asks for raw samples without a WAV header, so byte 0 of the output is already the first
    // sample.
    const auto result = RunCommand("oggdec -Q -R -o - " + ShellQuote(path));
    std::vector<std::vector<int16_t>> planes(static_cast<std::size_t>(channels));
    // A frame is one 16-bit sample per channel, 4 bytes in stereo. The division drops an
    // incomplete frame at the end, and output that is empty because the tool failed gives empty
    // planes, which the callers' length check catches.
    const std::size_t frames = result.out.size() / (2 * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        for (int32_t c = 0; c < channels; ++c) {
            int16_t sample;
            // memcpy reads the sample from a char buffer without assuming alignment. In stereo,
            // frame 3 of channel 1 sits at byte 2 * (3 * 2 + 1) = 14.
            std::memcpy(&sample, result.out.data() + 2 * (i * channels + c), 2);
            planes[c].push_back(sample);
        }
    }
    return planes;
}

// Signal-to-noise ratio of the decoded channel against the input, in dB.
double SnrDb(const std::vector<int16_t>& input, const std::vector<int16_t>& decoded) {
    // Compares just the common length, so a file cut short can still score well and the caller has
    // to check the size itself. Noise is held at 1 or more so that an exact match does not divide
    // by zero. The 15 dB asked for below means about 32 times as much signal energy as error
    // energy.
    double signal = 0, noise = 0;
    for (std::size_t i = 0; i < input.size() && i < decoded.size(); ++i) {
        signal += double(input[i]) * input[i];
        noise += (double(input[i]) - decoded[i]) * (double(input[i]) - decoded[i]);
    }
    return 10.0 * std::log10(signal / std::max(noise, 1.0));
}

double Rms(const std::vector<int16_t>& samples) {
    // The divisor is at least 1, so an empty channel gives 0 and not 0/0.
    double sum = 0;
    for (const int16_t s : samples) sum += double(s) * s;
    return std::sqrt(sum / std::max<std::size_t>(samples.size(), 1));
}

// The values go unchanged through EncodeFile to Setup, with the bit rate in bits per second.
struct StreamCase {
    int32_t rate;
    int32_t channels;
    int32_t bitRate;
};

class OggEncoderStream : public testing::TestWithParam<StreamCase> {};

// A tone in the left channel only: the decoded file must have the length, the tone in the left
// channel and silence in the right, and ogginfo must find nothing to complain about.
TEST_P(OggEncoderStream, WritesAValidStreamThatDecodesToTheInput) {
    ASSERT_TRUE(test::RequireTool("ogginfo"));
    ASSERT_TRUE(test::RequireTool("ffmpeg"));
    ASSERT_TRUE(test::RequireTool("oggdec"));
    const StreamCase c = GetParam();
    test::ScopedFolder dir;
    const std::string path = dir / "tone.ogg";
    // At 44100 Hz this makes 44433 samples: 43 full chunks of 1024 and a last one of 401, so the
    // end of the stream falls inside a chunk.
    const int32_t samples = c.rate + 333;  // not a multiple of any block size
    const std::vector<int16_t> left = test::Sine(samples, 440.0, c.rate, 0.5);
    const std::vector<int16_t> silence(left.size(), 0);
    // The silent right channel is passed for mono cases too. Were it mixed in, the tone would come
    // out at half its height, which is about 6 dB and fails the 15 dB check.
    ASSERT_TRUE(EncodeFile(path, c.rate, c.channels, c.bitRate, left, &silence));

    const auto info = RunCommand("ogginfo " + ShellQuote(path));
    const std::string report = info.out + info.err;
    EXPECT_EQ(info.exitCode, 0) << report;
    // The text is searched as well as the exit code, so a complaint fails the test even when the
    // tool ends with 0.
    EXPECT_EQ(report.find("WARNING"), std::string::npos) << report;
    EXPECT_EQ(report.find("ERROR"), std::string::npos) << report;

    // With -v error ffmpeg prints nothing but errors, and the null output decodes the whole file
    // and throws the result away, so any text at all is a failure.
    const auto ffmpeg = RunCommand("ffmpeg -v error -i " + ShellQuote(path) + " -f null -");
    EXPECT_EQ(ffmpeg.exitCode, 0);
    EXPECT_EQ(ffmpeg.out + ffmpeg.err, "");

    const auto planes = DecodeWithOggDec(path, c.channels);
    ASSERT_EQ(planes.size(), static_cast<std::size_t>(c.channels));
    EXPECT_EQ(planes[0].size(), left.size());
    EXPECT_GT(SnrDb(left, planes[0]), 15.0);
    if (c.channels == 2) {
        // One hundredth of the amplitude is 40 dB below the tone; this leaves room for coding
        // noise but not for swapped or blended channels.
        EXPECT_LT(Rms(planes[1]), 0.01 * Rms(left));
    }
}

// The names come from rate and channels, as in "44100Hz2ch", and GoogleTest needs them unique. A
// new case that differs in bit rate alone would need the bit rate in its name as well.
INSTANTIATE_TEST_SUITE_P(RatesAndChannels, OggEncoderStream,
                         testing::Values(StreamCase{44100, 2, 128000}, StreamCase{48000, 1, 64000},
                                         StreamCase{22050, 2, 64000}, StreamCase{8000, 1, 16000}),
                         [](const testing::TestParamInfo<StreamCase>& test) {
                             return std::to_string(test.param.rate) + "Hz" +
                                    std::to_string(test.param.channels) + "ch";
                         });

// The comment list as vorbiscomment reads it back, one "KEY=value" per line.
std::string CommentsOf(const std::string& path) {
    return RunCommand("vorbiscomment -l " + ShellQuote(path)).out;
}

TEST(OggEncoderComments, CarriesExactlyTheNonEmptyTextsInUtf8) {
    ASSERT_TRUE(test::RequireTool("vorbiscomment"));
    test::ScopedFolder dir;
    const std::string path = dir / "tags.ogg";
    // The texts stand in member order: title, artist, album, year, genre, comment, track. The
    // empty artist must leave no line at all, the "=" inside the album text must survive, the year
    // is written under DATE, and the lone byte E9 becomes the replacement character EF BF BD.
    const TagTexts texts{"Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC",
                         "",
                         "Album = one",
                         "1999",
                         "Rock",
                         "bad \xE9 byte",
                         "03/12"};
    const std::vector<int16_t> none;
    ASSERT_TRUE(EncodeFile(path, 44100, 2, 128000, none, &none, texts));
    EXPECT_EQ(CommentsOf(path),
              "TITLE=Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\n"
              "ALBUM=Album = one\n"
              "DATE=1999\n"
              "GENRE=Rock\n"
              "COMMENT=bad \xEF\xBF\xBD byte\n"
              "TRACKNUMBER=03/12\n");
}

TEST(OggEncoderComments, TrackIsAddedOnlyWithAPositiveLeadingNumber) {
    ASSERT_TRUE(test::RequireTool("vorbiscomment"));
    // The number at the start decides, but the whole text is written: "12/20" starts with 12 and
    // stays "12/20". "0" and "00" both amount to zero, "-3" is not positive, and "x1" does not
    // start with a number.
    const struct {
        const char* track;
        const char* expected;
    } cases[] = {
        {"7", "TRACKNUMBER=7\n"},
        {"12/20", "TRACKNUMBER=12/20\n"},
        {"0", ""},
        {"", ""},
        {"00", ""},
        {"x1", ""},
        {"-3", ""},
    };
    test::ScopedFolder dir;
    const std::vector<int16_t> none;
    for (const auto& c : cases) {
        // Each pass writes to the same path, so Open has to replace the file before it: "0" comes
        // right after "12/20" and must leave an empty list.
        const std::string path = dir / "track.ogg";
        TagTexts texts;
        texts.track = c.track;
        ASSERT_TRUE(EncodeFile(path, 22050, 1, 32000, none, nullptr, texts));
        EXPECT_EQ(CommentsOf(path), c.expected) << "track text \"" << c.track << "\"";
    }
}

TEST(AnsiToUtf8, KeepsWellFormedTextAndReplacesIllFormedParts) {
    // The input is a std::string because one row holds a zero byte in its middle. An ill-formed
    // sequence is not always replaced byte by byte: C0 AF gives two replacement characters and ED
    // A0 80 three, but the cut-off E2 82, a correct beginning, gives one.
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"\xC3\xA9", "\xC3\xA9"},                                  // e acute
        {"\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5"},                  // outside the 16-bit plane
        {"\xE9t\xE9", "\xEF\xBF\xBDt\xEF\xBF\xBD"},                // Latin-1 bytes
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong "/"
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // encoded surrogate
        {"ab\xE2\x82", "ab\xEF\xBF\xBD"},                          // sequence cut short
        {std::string("a\0b", 3), "a"},                             // a comment ends at a zero byte
    };
    for (const auto& c : cases) {
        const auto result = AnsiToUtf8(c.input);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.expected);
    }
    // Text that is empty, or is empty once cut at its first zero byte, gives no value rather than
    // an empty string.
    EXPECT_FALSE(AnsiToUtf8("").has_value());
    EXPECT_FALSE(AnsiToUtf8(std::string("\0x", 2)).has_value());
}

TEST(OggEncoder, MonoNeverReadsTheRightBuffer) {
    test::ScopedFolder dir;
    // The 4000 samples make three full chunks and one of 928, each passed with a null right
    // pointer that a read would trip over.
    const std::vector<int16_t> tone = test::Sine(4000, 1000.0, 8000, 0.3);
    EXPECT_TRUE(EncodeFile(dir / "mono.ogg", 8000, 1, 16000, tone, nullptr));
}

// An Ogg page header keeps the stream's serial number in bytes 14 to 17, lowest byte first, hence
// the minimum of 18 bytes. The top byte is made unsigned before the shift because bit 31 would not
// fit a signed int.
uint32_t SerialOf(const std::string& path) {
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    if (bytes.size() < 18 || std::memcmp(bytes.data(), "OggS", 4) != 0) return 0xFFFFFFFF;
    return bytes[14] | bytes[15] << 8 | bytes[16] << 16 | uint32_t(bytes[17]) << 24;
}

TEST(OggEncoder, FilesOfOneBatchGetDifferentSerialNumbers) {
    test::ScopedFolder dir;
    const std::vector<int16_t> none;
    std::set<uint32_t> serials;
    COggEncoder reused;
    for (int i = 0; i < 4; ++i) {
        // Fresh encoders, as the routes make one per file, and one encoder used again.
        const std::string fresh = dir / ("fresh" + std::to_string(i) + ".ogg");
        ASSERT_TRUE(EncodeFile(fresh, 8000, 1, 16000, none, nullptr));
        serials.insert(SerialOf(fresh));

        const std::string again = dir / ("again" + std::to_string(i) + ".ogg");
        // The same object goes through the full cycle from Open to Close four times, so Close must
        // leave it ready for the next Open, and the serial number has to change with each stream,
        // not with each object.
        ASSERT_TRUE(reused.Open(again) && reused.Setup(8000, 1, 16000) && reused.WriteHeaders());
        ASSERT_TRUE(reused.Encode(nullptr, nullptr, 0) && reused.Close());
        serials.insert(SerialOf(again));
    }
    // Four fresh files and four from the reused encoder make 8; a repeated number would shrink the
    // set.
    EXPECT_EQ(serials.size(), 8u);
}

TEST(OggEncoder, ReportsAFileThatDidNotReceiveAllItsBytes) {
    // On Linux this device opens normally but fails writes with "no space left", which is why Open
    // and Setup are still expected to succeed.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    COggEncoder encoder;
    ASSERT_TRUE(encoder.Open("/dev/full"));
    ASSERT_TRUE(encoder.Setup(44100, 2, 128000));
    bool allReported = encoder.WriteHeaders();
    const std::vector<int16_t> tone = test::Sine(kMaxChunkSamples, 440.0, 44100, 0.5);
    for (int i = 0; i < 200; ++i) {
        // Encoding goes on after the first failure; the flag stays true only if each call reported
        // success.
        allReported = encoder.Encode(tone.data(), tone.data(), kMaxChunkSamples) && allReported;
    }
    // Enough pages to overflow the stream buffer: the failure shows while encoding already.
    EXPECT_FALSE(allReported);
    // The error must not be forgotten: ending the stream and closing both report it again.
    EXPECT_FALSE(encoder.Encode(nullptr, nullptr, 0));
    EXPECT_FALSE(encoder.Close());
}

TEST(OggEncoder, RefusesWhatItCannotDoAndClosesHarmlessly) {
    test::ScopedFolder dir;
    COggEncoder encoder;
    EXPECT_TRUE(encoder.Close());  // never opened
    EXPECT_FALSE(encoder.Open(dir / "missing-folder/x.ogg"));
    // A failed Open leaves no file behind it, so Setup has nothing to work on and refuses.
    EXPECT_FALSE(encoder.Setup(44100, 2, 128000));

    const std::string path = dir / "x.ogg";
    ASSERT_TRUE(encoder.Open(path));
    EXPECT_FALSE(encoder.WriteHeaders());  // before Setup
    // Refused settings do not spoil the open file: the valid Setup further down succeeds without
    // another Open.
    EXPECT_FALSE(encoder.Setup(44100, 3, 128000));
    EXPECT_FALSE(encoder.Setup(44100, 2, 1000));  // no mode of libvorbis is that small
    int16_t sample = 0;
    EXPECT_FALSE(encoder.Encode(&sample, &sample, 1));  // before WriteHeaders
    ASSERT_TRUE(encoder.Setup(44100, 1, 64000));
    ASSERT_TRUE(encoder.WriteHeaders());
    // Null buffers are accepted just with count 0, where they mean the end. This refused call does
    // not end the stream, as the next line still can.
    EXPECT_FALSE(encoder.Encode(nullptr, nullptr, 1));
    EXPECT_TRUE(encoder.Encode(nullptr, nullptr, 0));
    EXPECT_FALSE(encoder.Encode(&sample, nullptr, 1));  // after the end of the stream
    EXPECT_TRUE(encoder.Close());
    // Closing twice is allowed and reports success again.
    EXPECT_TRUE(encoder.Close());
}

}  // namespace
}  // namespace sonalto
