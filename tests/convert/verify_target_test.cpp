#include "convert/verify_target.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "convert/routes.h"
#include "filelist/file_probe.h"
#include "route_support.h"
#include "settings/option_codes.h"
#include "tags/id3v2.h"

namespace sonalto {
namespace {

using test::RecordingMonitor;
using test::ScopedFolder;

constexpr int32_t kRate = 44100;
constexpr int32_t kSamples = 20000;  // per channel; not a whole number of chunks or frames

// A stereo tone, the same every time.
struct Tone {
    Tone() : left(kSamples), right(kSamples) {
        for (int32_t i = 0; i < kSamples; ++i) {
            left[i] = static_cast<int16_t>(8000 * std::sin(i * 0.03));
            right[i] = static_cast<int16_t>(6000 * std::sin(i * 0.05));
        }
    }
    std::vector<int16_t> left;
    std::vector<int16_t> right;
};

// Writes the tone through the sink of `format` as a conversion does, with a tag kept from the
// source, and returns what the check compares the file with.
PlannedTarget WriteTone(FormatCode format, const std::string& path) {
    AppSettings settings;  // both tag options keep the source's tag
    settings.AutoDestWAVEncodingParam = 1;
    FullTag tag;
    tag.Add("TITLE", "A title");
    tag.Add("ARTIST", "An artist");
    tag.Add("TRACKNUMBER", "3");
    const SinkSource about{{2, kRate, 16}, FORMAT_WAV, "/music/tone.wav", tag};
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Reason failure;
    std::unique_ptr<PcmSink> sink = OpenSink(format, settings, about, descriptor, failure);
    EXPECT_NE(sink, nullptr) << failure;
    PlannedTarget planned{format, sink->Format(), {}, sink->Written()};
    TallyingSink tallying(std::move(sink), planned.handed);
    const Tone tone;
    for (int32_t at = 0; at < kSamples; at += kMaxChunkSamples) {
        const int32_t count = std::min(kMaxChunkSamples, kSamples - at);
        EXPECT_TRUE(tallying.Write(tone.left.data() + at, tone.right.data() + at, count));
    }
    EXPECT_TRUE(tallying.Finish());
    planned.written = tallying.Written();  // with what only the end tells: a FLAC file's frames
    planned.lameTag = format == FORMAT_MP3 && tallying.FinishWarning().empty();
    return planned;
}

// The check's finding in the command line's words; empty when the file passes.
std::string Finding(const std::string& path, const PlannedTarget& planned) {
    return EnglishText(VerifyTargetFile(path, planned));
}

// What the check says of a file that is not what was planned, target by target: the plan is
// changed one way at a time, as the file would differ from it.
TEST(VerifyTarget, NamesEachWayAFileDiffersFromWhatWasWritten) {
    ScopedFolder dir;
    const struct {
        const char* what;
        FormatCode format;
        void (*change)(PlannedTarget&);
        const char* reason;
    } cases[] = {
        {"WAV as written", FORMAT_WAV, [](PlannedTarget&) {}, ""},
        {"OGG as written", FORMAT_OGG, [](PlannedTarget&) {}, ""},
        {"MP3 as written", FORMAT_MP3, [](PlannedTarget&) {}, ""},
        {"FLAC as written", FORMAT_FLAC, [](PlannedTarget&) {}, ""},
        {"FLAC one sample short", FORMAT_FLAC,
         [](PlannedTarget& planned) {
             const int16_t extra[1] = {0};
             planned.handed.Add(extra, extra, 1, {2, kRate, 16});
         },
         "it decodes to 20000 samples, not the 20001 written"},
        {"FLAC at another width", FORMAT_FLAC,
         [](PlannedTarget& planned) { planned.written.encoded.bitsPerSample = 24; },
         "it decodes as 16-bit samples, not 24-bit"},
        {"FLAC with another comment", FORMAT_FLAC,
         [](PlannedTarget& planned) { planned.written.comments.back() += "x"; },
         "its comments read back differently from those written"},
        {"FLAC with another signature", FORMAT_FLAC,
         [](PlannedTarget& planned) { planned.written.flacFrames->md5[5] ^= 1; },
         "its MD5 signature differs from the one written"},
        {"FLAC with other frames", FORMAT_FLAC,
         [](PlannedTarget& planned) { planned.written.flacFrames->digest ^= 1; },
         "its frames differ from those written"},
        {"FLAC with frames that end early", FORMAT_FLAC,
         [](PlannedTarget& planned) { ++planned.written.flacFrames->length; },
         "its frames differ from those written"},
        {"WAV with one sample changed", FORMAT_WAV,
         [](PlannedTarget& planned) {
             Tone tone;
             tone.left[kSamples / 2] ^= 1;
             planned.handed = {};
             planned.handed.Add(tone.left.data(), tone.right.data(), kSamples, {2, kRate, 16});
         },
         "its samples differ from those written"},
        {"WAV one sample short", FORMAT_WAV,
         [](PlannedTarget& planned) {
             const int16_t extra[1] = {0};
             planned.handed.Add(extra, extra, 1, {2, kRate, 16});
         },
         "it decodes to 20000 samples, not the 20001 written"},
        {"OGG one sample short", FORMAT_OGG,
         [](PlannedTarget& planned) {
             const int16_t extra[1] = {0};
             planned.handed.Add(extra, extra, 1, {2, kRate, 16});
         },
         "it decodes to 20000 samples, not the 20001 written"},
        {"OGG at another rate", FORMAT_OGG,
         [](PlannedTarget& planned) { planned.written.encoded.sampleRate = 48000; },
         "it decodes as 44100 Hz, 2 channels, not 48000 Hz, 2 channels"},
        {"OGG with another comment", FORMAT_OGG,
         [](PlannedTarget& planned) { planned.written.comments.back() += "x"; },
         "its comments read back differently from those written"},
        {"MP3 in mono", FORMAT_MP3,
         [](PlannedTarget& planned) { planned.written.encoded.channels = 1; },
         "it decodes as 44100 Hz, 2 channels, not 44100 Hz, 1 channel"},
        {"MP3 a frame short", FORMAT_MP3,
         [](PlannedTarget& planned) {
             const std::vector<int16_t> frame(1152);
             planned.handed.Add(frame.data(), frame.data(), 1152, {2, kRate, 16});
         },
         "it decodes to 20000 samples, not the 21152 written"},
        {"MP3 with another ID3v2 tag", FORMAT_MP3,
         [](PlannedTarget& planned) {
             FullTag other;
             other.Add("TITLE", "Another title");
             planned.written.id3v2 = BuildId3v2(other);
         },
         "its ID3v2 tag reads back differently from the one written"},
        {"MP3 with another ID3v1 block", FORMAT_MP3,
         [](PlannedTarget& planned) { (*planned.written.id3v1)[3] ^= 1; },
         "its ID3v1 tag reads back differently from the one written"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = dir / ("target" + std::to_string(++n));
        PlannedTarget planned = WriteTone(c.format, path);
        c.change(planned);
        EXPECT_EQ(Finding(path, planned), c.reason) << c.what;
    }
}

// MP3 frames decode without an error whatever their audio bytes hold: a byte changed in the
// middle of the stream is found by the checksum LAME keeps of the frames, and a changed first
// frame by its own.
TEST(VerifyTarget, FindsAChangedByteInMp3Frames) {
    ScopedFolder dir;
    for (const bool inTag : {false, true}) {
        const std::string path = dir / (inTag ? "tag.mp3" : "frames.mp3");
        const PlannedTarget planned = WriteTone(FORMAT_MP3, path);
        ASSERT_TRUE(planned.lameTag);
        ASSERT_EQ(Finding(path, planned), "");
        std::vector<uint8_t> bytes = test::ReadBytes(path);
        // The LAME tag's version text, in the first frame after the ID3v2 tag; or audio.
        const std::size_t at = inTag ? planned.written.id3v2.size() + 160 : bytes.size() / 2;
        bytes[at] ^= 0x01;
        test::WriteBytes(path, bytes);
        EXPECT_EQ(Finding(path, planned),
                  inTag ? "its LAME tag is missing or damaged"
                        : "its MPEG frames do not match the checksum the encoder recorded");
    }
}

// The cores that write one file in stretches tally each stretch: put together in order, the
// tallies are the tally of the whole, wherever the cuts are (an empty stretch included, mono
// and 8-bit too); in another order, or with one sample changed in one stretch, they are not.
TEST(PcmTally, StretchesCombineIntoTheTallyOfTheWhole) {
    const Tone tone;
    const std::vector<uint8_t> bytes(tone.left.begin(), tone.left.end());
    for (const AudioFormat format :
         {AudioFormat{2, kRate, 16}, AudioFormat{1, kRate, 16}, AudioFormat{2, kRate, 8}}) {
        SCOPED_TRACE(std::to_string(format.channels) + " channels, " +
                     std::to_string(format.bitsPerSample) + " bits");
        const bool wide = format.bitsPerSample == 16;
        const auto tally = [&](int32_t from, int32_t to, int32_t changedAt = -1) {
            std::vector<int16_t> left(tone.left.begin() + from, tone.left.begin() + to);
            std::vector<uint8_t> narrow(bytes.begin() + from, bytes.begin() + to);
            if (changedAt >= from && changedAt < to) {
                left[static_cast<std::size_t>(changedAt - from)] ^= 1;
                narrow[static_cast<std::size_t>(changedAt - from)] ^= 1;
            }
            PcmTally part;
            const void* samples = wide ? static_cast<const void*>(left.data()) : narrow.data();
            part.Add(samples, wide ? tone.right.data() + from : samples, to - from, format);
            return part;
        };
        const PcmTally whole = tally(0, kSamples);
        for (const std::vector<int32_t>& cuts : std::vector<std::vector<int32_t>>{
                 {0, kSamples}, {0, 1, kSamples}, {0, 7000, 7000, 13001, kSamples}}) {
            PcmTally combined;
            for (std::size_t i = 1; i < cuts.size(); ++i)
                combined.Append(tally(cuts[i - 1], cuts[i]));
            EXPECT_EQ(combined, whole) << cuts.size() - 1 << " stretches";
        }
        PcmTally swapped = tally(10000, kSamples);
        swapped.Append(tally(0, 10000));
        EXPECT_EQ(swapped.samples(), whole.samples());
        EXPECT_NE(swapped.digest(), whole.digest());
        PcmTally changed = tally(0, 10000);
        changed.Append(tally(10000, kSamples, 15000));
        EXPECT_NE(changed.digest(), whole.digest());
    }
}

// A WAV target written in stretches is read back in the same stretches, each by a reader of
// its own: a sample changed in any one of them, or a file longer or shorter than the stretches
// add up to, fails the check.
TEST(VerifyTarget, ReadsAWavTargetInItsStretches) {
    ScopedFolder dir;
    const std::string path = dir / "stretches.wav";
    const PlannedTarget written = WriteTone(FORMAT_WAV, path);
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::size_t frames = text.find("data") + 8;  // after the chunk's id and size
    ASSERT_EQ(bytes.size() - frames, 4u * kSamples);
    const Tone tone;
    const AudioFormat format{2, kRate, 16};
    const auto stretches = [&](std::vector<int32_t> cuts) {
        PlannedTarget planned = written;
        planned.handed = {};
        for (std::size_t i = 1; i < cuts.size(); ++i) {
            PcmTally stretch;
            stretch.Add(tone.left.data() + cuts[i - 1], tone.right.data() + cuts[i - 1],
                        cuts[i] - cuts[i - 1], format);
            planned.stretches.push_back(stretch);
            planned.handed.Append(stretch);
        }
        return planned;
    };
    const struct {
        const char* what;
        std::vector<int32_t> cuts;
        int32_t changedFrame;  // -1: none
        const char* reason;
    } cases[] = {
        {"as written", {0, 7000, 13001, kSamples}, -1, ""},
        {"a sample changed in the first", {0, 7000, 13001, kSamples}, 10, ""},
        {"a sample changed in the second", {0, 7000, 13001, kSamples}, 7000, ""},
        {"a sample changed in the last", {0, 7000, 13001, kSamples}, kSamples - 1, ""},
        {"a file longer than its stretches",
         {0, 7000, 13001, kSamples - 5},
         -1,
         "it decodes to 20000 samples, not the 19995 written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> file = bytes;
        if (c.changedFrame >= 0) {
            file[frames + 4 * static_cast<std::size_t>(c.changedFrame) + 1] ^= 1;
        }
        test::WriteBytes(path, file);
        const std::string reason =
            c.changedFrame >= 0 ? "its samples differ from those written" : c.reason;
        EXPECT_EQ(Finding(path, stretches(c.cuts)), reason);
    }
    // Stretches that reach beyond the end of the file: the last starts past it.
    test::WriteBytes(path, bytes);
    PlannedTarget beyond = stretches({0, 7000, kSamples});
    PcmTally past;
    past.Add(tone.left.data(), tone.right.data(), 100, format);
    beyond.stretches.push_back(past);
    beyond.handed.Append(past);
    EXPECT_EQ(Finding(path, beyond), "it decodes to 20000 samples, not the 20100 written");
}

// Whatever byte of a FLAC target's frames changes after the encoder wrote it, the check finds
// it: at the start of the audio, in the middle, in the last byte.
TEST(VerifyTarget, FindsAChangedByteInFlacFrames) {
    ScopedFolder dir;
    const std::string path = dir / "tone.flac";
    const PlannedTarget planned = WriteTone(FORMAT_FLAC, path);
    ASSERT_TRUE(planned.written.flacFrames);
    ASSERT_EQ(Finding(path, planned), "");
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    const std::size_t start = planned.written.flacFrames->start;
    ASSERT_EQ(start + planned.written.flacFrames->length, bytes.size());
    for (const std::size_t at : {start, (start + bytes.size()) / 2, bytes.size() - 1}) {
        std::vector<uint8_t> changed = bytes;
        changed[at] ^= 0x10;
        test::WriteBytes(path, changed);
        EXPECT_EQ(Finding(path, planned), "its frames differ from those written") << at;
    }
}

// A level change makes the source's ReplayGain values wrong: a check of such a target names
// them, for either tagged target; without a level change, or without the values, it says nothing.
TEST(VerifyTarget, NamesReplayGainValuesALevelChangeMadeWrong) {
    FullTag gained;
    gained.Add("TITLE", "A title");
    gained.Add("REPLAYGAIN_TRACK_GAIN", "-6.50 dB");
    PlannedTarget ogg;
    ogg.written.comments = {"TITLE=A title", "replaygain_track_gain=-6.50 dB"};
    PlannedTarget mp3;
    mp3.written.id3v2 = BuildId3v2(gained);
    PlannedTarget plain;
    plain.written.comments = {"TITLE=A title"};
    for (PlannedTarget* planned : {&ogg, &mp3, &plain}) {
        EXPECT_TRUE(StaleTagWarning(*planned).empty());
        planned->levelChanged = true;
    }
    const std::string warning =
        "the target keeps the source's ReplayGain values, which the level change made wrong";
    EXPECT_EQ(EnglishText(StaleTagWarning(ogg)), warning);
    EXPECT_EQ(EnglishText(StaleTagWarning(mp3)), warning);
    EXPECT_TRUE(StaleTagWarning(plain).empty());
}

// Every fixture that converts converts with every target checked, under the default settings
// and under configured ones (another rate, mono, 8 bits, VBR, the fixed tag, ID3v2.3): the check
// never refuses a good file.
TEST(VerifyTarget, PassesEveryFixtureThatConverts) {
    AppSettings automatic;
    automatic.VerifyTargets = VERIFY_ALL;
    automatic.ConvertAllPairs = 1;
    AppSettings configured = automatic;
    configured.AutoDestWAVEncodingParam = configured.AutoDestOGGEncodingParam =
        configured.AutoDestMP3EncodingParam = 0;
    configured.WAVBitsPerSample = 8;
    configured.WAVSampleRate = 11025;
    configured.WAVChannelNum = 1;
    configured.OGGSampleRate = 22050;
    configured.OGGChannels = 1;
    configured.OGGBitRate = 48000;
    configured.MP3SampleRate = 22050;
    configured.MP3ChannelMode = MP3_MONO;
    configured.MP3VbrMode = 1;
    configured.AutoDestFLACEncodingParam = 0;
    configured.FLACSampleRate = 48000;
    configured.FLACChannels = 1;
    configured.FLACBitsPerSample = 24;
    configured.FLACCompression = 8;
    configured.ID3TagOpt = configured.OGGID3TagOpt = configured.FLACTagOpt = TAG_FIXED;
    configured.ID3v2Version = 3;

    ScopedFolder out;
    int files = 0;
    for (const char* folder :
         {"cli", "convert", "mp3", "realworld", "sources", "stream", "tags", "wav"}) {
        for (const auto& item :
             std::filesystem::directory_iterator(std::string(SONALTO_FIXTURES) + "/" + folder)) {
            const std::optional<FileEntry> entry = ProbeAudioFile(item.path().string());
            if (!entry) continue;
            ++files;
            for (const AppSettings* settings : {&automatic, &configured}) {
                for (const FormatCode target : {FORMAT_WAV, FORMAT_OGG, FORMAT_MP3, FORMAT_FLAC}) {
                    RecordingMonitor monitor;
                    const std::string path =
                        out / ("t" + std::to_string(files) + "_" + std::to_string(target));
                    if (ConvertFile(entry->format, target, *settings, entry->sourcePath, path,
                                    monitor)) {
                        continue;
                    }
                    for (const std::string& failure : monitor.failures) {
                        EXPECT_FALSE(failure.starts_with("the target does not verify"))
                            << item.path() << " to " << target << ": " << failure;
                    }
                }
            }
        }
    }
    EXPECT_GT(files, 60);
}

}  // namespace
}  // namespace sonalto
