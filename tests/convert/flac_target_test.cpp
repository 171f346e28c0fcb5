// FLAC targets, judged by the flac tools: decoded by `flac -d` they give back exactly what the
// conversion delivers (the source's own samples for a 16-bit source), `flac -t` passes, and
// `metaflac --list` shows the blocks and fields written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/batch.h"
#include "convert/routes.h"
#include "route_support.h"
#include "tags/tag_info.h"

namespace sonalto {
namespace {

using test::CommandResult;
using test::RecordingMonitor;
using test::RunCommand;
using test::ScopedFolder;
using test::ShellQuote;

std::string SourceFixture(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/sources/" + name;
}
std::string TagFixture(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/tags/" + name;
}

// The samples of a FLAC file as `flac -d` decodes them: little-endian signed PCM, interleaved.
std::string FlacSamples(const ScopedFolder& dir, const std::string& flac) {
    const std::string raw = dir / "decoded.raw";
    const CommandResult decoded =
        RunCommand("flac -d -s -f --force-raw-format --endian=little --sign=signed -o " +
                   ShellQuote(raw) + " " + ShellQuote(flac));
    EXPECT_EQ(decoded.exitCode, 0) << decoded.err;
    return test::ReadFile(raw);
}

bool FlacTestPasses(const std::string& flac) {
    const CommandResult tested = RunCommand("flac -t -s " + ShellQuote(flac));
    EXPECT_EQ(tested.err, "");
    return tested.exitCode == 0;
}

std::string MetaflacList(const std::string& flac) {
    const CommandResult listed = RunCommand("metaflac --list " + ShellQuote(flac));
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    return listed.out;
}

// The block types of `metaflac --list`, in order.
std::vector<std::string> BlockTypes(const std::string& list) {
    std::vector<std::string> types;
    const std::string mark = "METADATA block #";
    for (std::size_t at = list.find(mark); at != std::string::npos; at = list.find(mark, at + 1)) {
        const std::size_t open = list.find('(', list.find("  type: ", at));
        types.push_back(list.substr(open + 1, list.find(')', open) - open - 1));
    }
    return types;
}

// The one line of `metaflac --list` that starts with `field`, after it.
std::string ListedValue(const std::string& list, const std::string& field) {
    const std::size_t at = list.find("  " + field + ": ");
    if (at == std::string::npos) return {};
    const std::size_t start = at + field.size() + 4;
    return list.substr(start, list.find('\n', start) - start);
}

// Each source through the FLAC sink and, with the same rate, channels and width, through the WAV
// sink, whose samples the WAV tests hold to the source: both must agree sample for sample. A
// 16-bit source comes back as it is; an 8-bit one widened; a 24-bit one at its 24 bits, exactly
// the source's samples; a lossy one as decoded. Fixed parameters resample and widen first.
TEST(FlacTarget, DecodesToExactlyWhatTheConversionDelivers) {
    ASSERT_TRUE(test::RequireTool("flac"));
    struct Case {
        const char* what;
        std::string source;
        FormatCode format;
        bool autoParams;
        int32_t sampleRate, channels, bits;  // with Auto off
    };
    const Case cases[] = {
        {"16-bit stereo WAV", std::string(SONALTO_FIXTURES) + "/cli/tone.wav", FORMAT_WAV, true, 0,
         0, 16},
        {"16-bit mono WAV", test::Fixture("mono_22050.wav"), FORMAT_WAV, true, 0, 0, 16},
        {"8-bit WAV, widened", test::Fixture("stereo_8bit_8000.wav"), FORMAT_WAV, false, 8000, 2,
         16},
        {"24-bit FLAC at 24 bits", SourceFixture("mono24_48000.flac"), FORMAT_FLAC, true, 0, 0, 24},
        {"OGG Vorbis", test::Fixture("stereo_44100.ogg"), FORMAT_OGG, true, 0, 0, 16},
        {"resampled to 48 kHz stereo", test::Fixture("mono_22050.wav"), FORMAT_WAV, false, 48000, 2,
         16},
        {"written at 24 bits", std::string(SONALTO_FIXTURES) + "/cli/tone.wav", FORMAT_WAV, false,
         22050, 2, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedFolder out;
        AppSettings settings;
        settings.ConvertAllPairs = 1;
        settings.AutoDestFLACEncodingParam = c.autoParams ? 1 : 0;
        settings.AutoDestWAVEncodingParam = c.autoParams ? 1 : 0;
        settings.FLACSampleRate = settings.WAVSampleRate = c.sampleRate;
        settings.FLACChannels = settings.WAVChannelNum = c.channels;
        settings.FLACBitsPerSample = c.bits;
        settings.WAVBitsPerSample = 16;
        RecordingMonitor monitor;
        ASSERT_TRUE(ConvertFile(c.format, FORMAT_FLAC, settings, c.source, out / "t.flac", monitor))
            << (monitor.failures.empty() ? "" : monitor.failures.back());
        ASSERT_TRUE(ConvertFile(c.format, FORMAT_WAV, settings, c.source, out / "t.wav", monitor));
        EXPECT_TRUE(FlacTestPasses(out / "t.flac"));
        const test::WavFile wav = test::ReadWav(out / "t.wav");
        // In Auto mode the WAV target keeps the source's width too.
        ASSERT_EQ(wav.bits, c.autoParams ? c.bits : 16);
        if (c.format == FORMAT_WAV && c.autoParams) {
            EXPECT_EQ(wav.data, test::ReadWav(c.source).data) << "the WAV route changed samples";
        }
        const std::string decoded = FlacSamples(out, out / "t.flac");
        const std::string list = MetaflacList(out / "t.flac");
        EXPECT_EQ(ListedValue(list, "bits-per-sample"), std::to_string(c.bits));
        EXPECT_EQ(ListedValue(list, "channels"), std::to_string(wav.channels));
        EXPECT_EQ(ListedValue(list, "sample_rate"), std::to_string(wav.sampleRate) + " Hz");
        EXPECT_EQ(ListedValue(list, "total samples"), std::to_string(wav.frames()));
        if (c.bits == 16 || c.autoParams) {
            EXPECT_TRUE(decoded == wav.data) << "the samples differ";
            if (c.format == FORMAT_FLAC) {
                EXPECT_TRUE(decoded == FlacSamples(out, c.source)) << "not the source's samples";
            }
            continue;
        }
        // 24 bits: each 16-bit sample in the top two bytes, a zero byte below.
        ASSERT_EQ(decoded.size(), wav.data.size() / 2 * 3);
        std::string top;
        bool lowBytesZero = true;
        for (std::size_t i = 0; i + 2 < decoded.size(); i += 3) {
            lowBytesZero = lowBytesZero && decoded[i] == 0;
            top += decoded.substr(i + 1, 2);
        }
        EXPECT_TRUE(lowBytesZero);
        EXPECT_TRUE(top == wav.data) << "the samples differ";
    }
}

// A long file has every block the format offers a player and a tag editor: STREAMINFO with its
// MD5 signature and exact length, a seek point every ten seconds, the comments, the pictures and
// padding last. The compression level changes the size and never a sample.
TEST(FlacTarget, BlocksAndCompressionLevels) {
    ASSERT_TRUE(test::RequireTool("flac"));
    ASSERT_TRUE(test::RequireTool("sox"));
    ScopedFolder out;
    const std::string source = out / "noise.wav";
    ASSERT_EQ(RunCommand("sox -n -r 44100 -c 2 -b 16 " + ShellQuote(source) +
                         " synth 25 pinknoise vol 0.5")
                  .exitCode,
              0);
    AppSettings settings;
    RecordingMonitor monitor;
    std::vector<uintmax_t> sizes;
    std::string samples;
    for (const int32_t level : {0, 5, 8}) {
        SCOPED_TRACE(level);
        settings.FLACCompression = level;
        const std::string target = out / ("level" + std::to_string(level) + ".flac");
        ASSERT_TRUE(ConvertFile(FORMAT_WAV, FORMAT_FLAC, settings, source, target, monitor));
        sizes.push_back(std::filesystem::file_size(target));
        const std::string decoded = FlacSamples(out, target);
        EXPECT_TRUE(decoded == test::ReadWav(source).data);
        const std::string list = MetaflacList(target);
        EXPECT_EQ(BlockTypes(list), (std::vector<std::string>{"STREAMINFO", "SEEKTABLE",
                                                              "VORBIS_COMMENT", "PADDING"}));
        EXPECT_EQ(ListedValue(list, "total samples"), "1102500");
        EXPECT_EQ(ListedValue(list, "seek points"), "3");
        EXPECT_NE(ListedValue(list, "MD5 signature"), std::string(32, '0'));
        EXPECT_EQ(ListedValue(list, "length"), "34");  // STREAMINFO's
        EXPECT_NE(list.find("  type: 1 (PADDING)\n  is last: true\n  length: 8192\n"),
                  std::string::npos);
        EXPECT_TRUE(FlacTestPasses(target));
    }
    EXPECT_GT(sizes[0], sizes[1]);
    EXPECT_GE(sizes[1], sizes[2]);
}

// The three tag choices: the source's tag (every field as a comment, every picture as a PICTURE
// block, none left among the comments), the fixed tag, or only the encoder's vendor string.
TEST(FlacTarget, TagChoicesAsCommentsAndPictureBlocks) {
    ASSERT_TRUE(test::RequireTool("metaflac"));
    ScopedFolder out;
    AppSettings settings;
    RecordingMonitor monitor;
    const std::string source = TagFixture("id3v24-whole-tag.mp3");

    ASSERT_TRUE(ConvertFile(FORMAT_MP3, FORMAT_FLAC, settings, source, out / "keep.flac", monitor));
    const std::string kept = MetaflacList(out / "keep.flac");
    EXPECT_EQ(BlockTypes(kept),
              (std::vector<std::string>{"STREAMINFO", "SEEKTABLE", "VORBIS_COMMENT", "PICTURE",
                                        "PICTURE", "PADDING"}));
    for (const char* field : {"TITLE=Ωδή στη χαρά", "ARTIST=First Artíst", "ARTIST=Second Artist",
                              "TRACKNUMBER=3", "TRACKTOTAL=12", "LYRICS=First line\nSecond line",
                              "MUSICBRAINZ_TRACKID=1b2c3d4e-5f60-4172-8394-a5b6c7d8e9f0",
                              "MOOD=calm", "REPLAYGAIN_TRACK_GAIN=-6.50 dB"}) {
        EXPECT_NE(kept.find(std::string("]: ") + field), std::string::npos) << field;
    }
    EXPECT_EQ(kept.find("METADATA_BLOCK_PICTURE"), std::string::npos);
    EXPECT_NE(kept.find("  type: 3 (Cover (front))\n  MIME type: image/png\n  description: front"),
              std::string::npos);
    EXPECT_NE(kept.find("  type: 4 (Cover (back))\n  MIME type: image/png\n  description: back"),
              std::string::npos);

    settings.FLACTagOpt = TAG_FIXED;
    SetFieldText(settings.FLACTag.artist, "Fixed Artist");
    settings.FLACTag.hasTrack = 1;
    settings.FLACTag.track = 7;
    ASSERT_TRUE(
        ConvertFile(FORMAT_MP3, FORMAT_FLAC, settings, source, out / "fixed.flac", monitor));
    const std::string fixed = MetaflacList(out / "fixed.flac");
    EXPECT_EQ(ListedValue(fixed, "comments"), "3");
    EXPECT_NE(fixed.find("]: TITLE=id3v24-whole-tag\n"), std::string::npos) << fixed;
    EXPECT_NE(fixed.find("]: ARTIST=Fixed Artist\n"), std::string::npos);
    EXPECT_NE(fixed.find("]: TRACKNUMBER=7\n"), std::string::npos);
    EXPECT_EQ(fixed.find("(PICTURE)"), std::string::npos);

    settings.FLACTagOpt = TAG_NONE;
    ASSERT_TRUE(ConvertFile(FORMAT_MP3, FORMAT_FLAC, settings, source, out / "none.flac", monitor));
    const std::string none = MetaflacList(out / "none.flac");
    EXPECT_EQ(ListedValue(none, "comments"), "0");
    EXPECT_EQ(none.find("(PICTURE)"), std::string::npos);
}

}  // namespace
}  // namespace sonalto
