/*
 * Encodes generated tones with CMp3Encoder and judges it by the file it leaves on disk. The calls
 * run in the order Open, settings, Start, Encode in chunks, Close, and a file is examined after
 * Close has flushed it. The main test checks its output in two independent ways: the frame headers
 * are parsed and chained here, and ffprobe and ffmpeg read the same file. The other tests read a
 * tag back through mutagen and cover a full device, calls made too early and repeated closing.
 */
#include "codecs/mp3_encoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "codecs/pcm_chunk.h"
#include "encoder_test_support.h"
#include "tags/id3v1.h"

namespace sonalto {
namespace {

using test::RunCommand;
using test::ShellQuote;

// One Layer III frame header.
struct FrameHeader {
    int kbps = 0;
    int sampleRate = 0;
    int mode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    // Bytes from this header to the next one, the header itself and any padding byte included.
    std::size_t length = 0;
};

// Reads four bytes at `h`, so the caller must make sure they exist. Returns nothing for bits that
// are no Layer III header, or whose frame length cannot be worked out from the header.
std::optional<FrameHeader> ParseFrameHeader(const uint8_t* h) {
    static constexpr int kMpeg1Rates[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                          112, 128, 160, 192, 224, 256, 320};
    static constexpr int kMpeg2Rates[] = {0,  8,  16, 24,  32,  40,  48, 56,
                                          64, 80, 96, 112, 128, 144, 160};
    static constexpr int kBaseRates[] = {44100, 48000, 32000};
    // Eleven set bits form the sync word, and layer code 1 stands for Layer III.
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0 || ((h[1] >> 1) & 3) != 1) return std::nullopt;
    const int version = (h[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int rateIndex = h[2] >> 4, sampleIndex = (h[2] >> 2) & 3;
    // Must come before the lookups: rate index 15 lies past the 15 table entries and sample index
    // 3 past the three base rates. Rate index 0 is free format, which names no bit rate to compute
    // a length from.
    if (version == 1 || rateIndex == 0 || rateIndex == 15 || sampleIndex == 3) return std::nullopt;
    FrameHeader frame;
    frame.kbps = version == 3 ? kMpeg1Rates[rateIndex] : kMpeg2Rates[rateIndex];
    // MPEG-2 halves the MPEG-1 rates and MPEG-2.5 quarters them, so 32000 >> 2 gives 8000.
    frame.sampleRate = kBaseRates[sampleIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    frame.mode = h[3] >> 6;
    // A frame holds 1152 samples in MPEG-1 and 576 otherwise; divided by 8 bits per byte that
    // gives 144 and 72.
    const int slots = version == 3 ? 144 : 72;
    // The division rounds down and the padding bit adds one byte: 128 kbit/s at 44100 Hz gives 144
    // * 128000 / 44100 = 417, or 418 with padding.
    const int length = slots * frame.kbps * 1000 / frame.sampleRate + ((h[2] >> 1) & 1);
    frame.length = static_cast<std::size_t>(length);
    return frame;
}

// Walks the frames from the first byte to `end`; empty when the walk does not land on `end`.
std::vector<FrameHeader> WalkFrames(const std::vector<uint8_t>& bytes, std::size_t end) {
    std::vector<FrameHeader> frames;
    // The walk moves forward on each pass, because the shortest frame the parser accepts is 24
    // bytes (8 kbit/s at 24000 Hz). An `end` of 0 also gives an empty result.
    for (std::size_t pos = 0; pos < end;) {
        if (pos + 4 > end) return {};
        const auto frame = ParseFrameHeader(bytes.data() + pos);
        if (!frame) return {};
        frames.push_back(*frame);
        pos += frame->length;
        if (pos > end) return {};
    }
    return frames;
}

bool Contains(const std::vector<uint8_t>& bytes, std::size_t from, std::size_t to,
              const char* text) {
    const std::size_t n = std::strlen(text);
    // Both limits are needed: `to` may come from a frame header and so could point past the bytes
    // really read.
    for (std::size_t i = from; i + n <= to && i + n <= bytes.size(); ++i) {
        if (std::memcmp(bytes.data() + i, text, n) == 0) return true;
    }
    return false;
}

// Takes every `stride`-th value, so one channel of interleaved samples can be measured by
// offsetting the pointer. A count of 0 gives 0 rather than a division by zero.
double Rms(const int16_t* samples, std::size_t count, std::size_t stride) {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += double(samples[i * stride]) * samples[i * stride];
    return std::sqrt(sum / std::max<std::size_t>(count, 1));
}

// The second line of numbers is what the settings should turn into, which may differ from what was
// asked: 400 kbit/s becomes 320, dual channel (2) becomes stereo (0).
struct Mp3Case {
    const char* name;
    int32_t inRate, channels, outRate, bitRate, mode;  // mode -1: left to LAME
    int expectedKbps, expectedMode;                    // expectedMode -1: not checked
    int outChannels;
    bool withTag;
};

class Mp3EncoderFile : public testing::TestWithParam<Mp3Case> {};

// Every frame at the requested rate, the first an Info frame where one fits (no Xing frame: the
// rate is constant), the block last exactly when set, and a file that ffprobe reads as
// constant-rate MPEG audio and ffmpeg decodes to the tone.
TEST_P(Mp3EncoderFile, IsConstantRateMpegAudioWithTheBlockLast) {
    ASSERT_TRUE(test::RequireTool("ffprobe"));
    ASSERT_TRUE(test::RequireTool("ffmpeg"));
    const Mp3Case c = GetParam();
    test::ScopedFolder dir;
    const std::string path = dir / "out.mp3";
    const std::vector<int16_t> tone = test::Sine(c.inRate, 440.0, c.inRate, 0.5);
    // Fed to the right channel, so that a swap or mix of the channels shows in the decoded file.
    const std::vector<int16_t> silence(tone.size(), 0);
    const Id3v1Block block = BuildId3v1(TagTexts{
        .title = "Title", .artist = "Artist", .year = "2001", .genre = "Rock", .track = "5"});

    CMp3Encoder encoder;
    ASSERT_TRUE(encoder.Open(path));
    if (c.withTag) encoder.SetId3v1Tag(block);
    encoder.SetInputSampleRate(c.inRate);
    encoder.SetChannels(c.channels);
    encoder.SetOutputSampleRate(c.outRate);
    encoder.SetBitRate(c.bitRate);
    if (c.mode >= 0) encoder.SetMode(c.mode);
    ASSERT_TRUE(encoder.Start());
    for (std::size_t done = 0; done < tone.size(); done += kMaxChunkSamples) {
        const auto count =
            static_cast<int32_t>(std::min<std::size_t>(kMaxChunkSamples, tone.size() - done));
        ASSERT_TRUE(encoder.Encode(tone.data() + done, silence.data() + done, count));
    }
    ASSERT_TRUE(encoder.Close());

    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    // Keeps the subtraction below from wrapping round and leaves at least one byte of audio in
    // front of the tag.
    ASSERT_GT(bytes.size(), 128u);
    const std::size_t audioEnd = bytes.size() - (c.withTag ? 128 : 0);
    if (c.withTag) {
        EXPECT_TRUE(std::equal(block.begin(), block.end(), bytes.begin() + audioEnd));
    }
    const std::vector<FrameHeader> frames = WalkFrames(bytes, audioEnd);
    ASSERT_FALSE(frames.empty()) << "frames do not end where the audio should";
    for (const FrameHeader& frame : frames) {
        ASSERT_EQ(frame.kbps, c.expectedKbps);
        ASSERT_EQ(frame.sampleRate, c.outRate);
        if (c.expectedMode >= 0) {
            ASSERT_EQ(frame.mode, c.expectedMode);
        }
    }
    // The encoder's own answer must agree with the file: the text is in the first frame exactly
    // when the header is not reported as lacking.
    EXPECT_EQ(Contains(bytes, 0, frames[0].length, "Info"), !encoder.lacksGaplessHeader());
    EXPECT_EQ(encoder.lacksGaplessHeader(), c.bitRate == 0);  // 8 kbit/s at 8 kHz: no room
    for (const char* marker : {"Xing", "VBRI"}) {
        EXPECT_FALSE(Contains(bytes, 0, frames[0].length, marker)) << marker;
    }

    const auto probe = RunCommand(
        "ffprobe -v error -show_entries stream=codec_name,bit_rate,sample_rate -of default=nw=1 " +
        ShellQuote(path));
    // ffprobe prints the fields in its own order, not in the order the command asks for them.
    EXPECT_EQ(probe.out, "codec_name=mp3\nsample_rate=" + std::to_string(c.outRate) +
                             "\nbit_rate=" + std::to_string(c.expectedKbps * 1000) + "\n");

    const auto decoded = RunCommand("ffmpeg -v error -i " + ShellQuote(path) + " -f s16le -");
    const auto* samples = reinterpret_cast<const int16_t*>(decoded.out.data());
    const std::size_t frameCount = decoded.out.size() / (2 * c.outChannels);
    ASSERT_GT(frameCount, 0u);
    const double inputRms = Rms(tone.data(), tone.size(), 1);
    // Compares loudness, not samples, so encoder delay, resampling and coding loss do not matter
    // within a quarter of the input level.
    EXPECT_NEAR(Rms(samples, frameCount, c.outChannels), inputRms, 0.25 * inputRms);
    // `samples + 1` with a stride of 2 is the right channel, which must stay below a twentieth of
    // the tone. Joint stereo and the default mode are left out.
    if (c.outChannels == 2 && c.expectedMode == 0) {
        EXPECT_LT(Rms(samples + 1, frameCount, 2), 0.05 * inputRms);
    }
}

// The case name becomes the end of the test's name, so it must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Settings, Mp3EncoderFile,
    testing::Values(Mp3Case{"LameDefaultMode", 44100, 2, 44100, 128, -1, 128, -1, 2, true},
                    Mp3Case{"JointStereoResampled", 44100, 2, 22050, 64, 1, 64, 1, 2, false},
                    Mp3Case{"Mono", 48000, 1, 48000, 64, 3, 64, 3, 1, true},
                    Mp3Case{"BitRateZeroBecomes8", 8000, 1, 8000, 0, 3, 8, 3, 1, false},
                    Mp3Case{"BitRate400Becomes320DualBecomesStereo", 44100, 2, 44100, 400, 2, 320,
                            0, 2, true},
                    Mp3Case{"ThreeChannelsBecomeTwo", 32000, 3, 32000, 96, 0, 96, 0, 2, false}),
    [](const testing::TestParamInfo<Mp3Case>& test) { return std::string(test.param.name); });

// mutagen turns an ID3v1 block into ID3v2 frames; print the ones the block can hold.
constexpr const char* kReadTagScript =
    "import sys, mutagen.id3\n"
    "t = mutagen.id3.ID3(sys.argv[1])\n"
    "for k in ('TIT2', 'TPE1', 'TALB', 'TDRC', 'COMM', 'TRCK', 'TCON'):\n"
    "    f = t.getall(k)\n"
    "    print(k + '=' + (str(f[0].text[0]) if f else ''))\n";

TEST(Mp3EncoderTag, IsReadBackByMutagenWithTrackAndGenre) {
    ASSERT_TRUE(test::RequireTool("mutagen"));
    test::ScopedFolder dir;
    const std::string path = dir / "tagged.mp3";
    const std::string script = dir / "read_tag.py";
    test::WriteFile(script, kReadTagScript);
    const std::vector<int16_t> tone = test::Sine(kMaxChunkSamples, 440.0, 44100, 0.5);
    CMp3Encoder encoder;
    ASSERT_TRUE(encoder.Open(path));
    // UTF-8 inside, Windows-1252 in the block: the e acute has a form there, the Japanese
    // characters have none.
    encoder.SetId3v1Tag(BuildId3v1(TagTexts{"Caf\xC3\xA9 no 5", "\xE6\x97\xA5\xE6\x9C\xAC", "Album",
                                            "1999", "Rock", "Comment", "7"}));
    encoder.SetInputSampleRate(44100);
    encoder.SetChannels(1);
    encoder.SetOutputSampleRate(44100);
    encoder.SetBitRate(64);
    ASSERT_TRUE(encoder.Start());
    // With one channel there is no right input, and a null pointer is accepted in its place.
    ASSERT_TRUE(encoder.Encode(tone.data(), nullptr, kMaxChunkSamples));
    ASSERT_TRUE(encoder.Close());

    const auto tags = RunCommand(std::string(test::kSystemPython) + " " + ShellQuote(script) + " " +
                                 ShellQuote(path));
    // Each of the two Japanese characters takes three bytes in the input but comes back as a
    // single question mark.
    EXPECT_EQ(tags.out,
              "TIT2=Caf\xC3\xA9 no 5\n"
              "TPE1=??\n"
              "TALB=Album\n"
              "TDRC=1999\n"
              "COMM=Comment\n"
              "TRCK=7\n"
              "TCON=Rock\n");
}

TEST(Mp3Encoder, ReportsAFileThatDidNotReceiveAllItsBytes) {
    // Linux offers this device: it can be opened like a file, but writing to it fails for lack of
    // space.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::vector<int16_t> tone = test::Sine(kMaxChunkSamples, 440.0, 44100, 0.5);
    // A short stream whose bytes all sit in the stream buffer until the close, and a long one
    // whose writes fail while encoding.
    for (const int chunks : {1, 100}) {
        CMp3Encoder encoder;
        ASSERT_TRUE(encoder.Open("/dev/full"));
        encoder.SetId3v1Tag(BuildId3v1(TagTexts{.title = "t"}));
        encoder.SetInputSampleRate(44100);
        encoder.SetChannels(2);
        encoder.SetBitRate(320);
        ASSERT_TRUE(encoder.Start());
        bool allWritten = true;
        for (int i = 0; i < chunks; ++i) {
            // Encode stands on the left of && so that it still runs after an earlier failure; the
            // other way round, the first false would skip the remaining chunks. Close is called
            // the same way below.
            allWritten = encoder.Encode(tone.data(), tone.data(), kMaxChunkSamples) && allWritten;
        }
        allWritten = encoder.Close() && allWritten;
        EXPECT_FALSE(allWritten) << chunks << " chunks";
        EXPECT_FALSE(encoder.Encode(tone.data(), tone.data(), 1));  // closed
    }
}

// One encoder object goes through all the steps, so this also shows that a failed Open leaves it
// fit for a later one.
TEST(Mp3Encoder, RefusesWhatItCannotDoAndClosesHarmlessly) {
    test::ScopedFolder dir;
    CMp3Encoder encoder;
    EXPECT_TRUE(encoder.Close());  // never opened
    EXPECT_FALSE(encoder.Open(dir / "missing-folder/x.mp3"));
    EXPECT_FALSE(encoder.Start());

    const std::string path = dir / "x.mp3";
    ASSERT_TRUE(encoder.Open(path));
    int16_t samples[2] = {};
    EXPECT_FALSE(encoder.Encode(samples, samples, 2));  // before Start
    EXPECT_TRUE(encoder.Close());
    EXPECT_TRUE(encoder.Close());
    // Without Start nothing is written, not even by Close, so the file exists but is empty.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

}  // namespace
}  // namespace sonalto
