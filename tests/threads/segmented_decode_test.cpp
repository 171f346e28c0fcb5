// A long source decoded to WAV on several cores writes the file one core writes, byte for byte,
// for every kind of source: those whose decoder seeks exactly are split, the others are not,
// and a stretch that does not decode as a pass from the start would sends the file back to the
// single pass. A verified target is split too, and verified against the tallies of its
// stretches.
#include "convert/segmented_decode.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "convert/route_support.h"
#include "convert/routes.h"
#include "settings/option_codes.h"

namespace sonalto {
namespace {

using test::ReadFile;
using test::RunCommand;
using test::ScopedFolder;
using test::ShellQuote;

// Records what one conversion tells and offers it `cores`.
class CoresMonitor : public test::RecordingMonitor {
  public:
    explicit CoresMonitor(int cores) : cores_(cores) {}
    bool spareCore() const override { return cores_ > 1; }
    int freeCores() const override { return cores_; }

  private:
    int cores_;
};

struct Conversion {
    bool converted = false;
    std::string bytes;
    std::vector<std::string> warnings;
    std::vector<std::string> failures;
    std::vector<std::pair<uint64_t, uint64_t>> reports;

    // The most samples done between two reports: one pass reports every chunk it decodes, the
    // first stretch of a split file reports what all of them decoded meanwhile.
    uint64_t LongestStep() const {
        uint64_t longest = 0;
        for (std::size_t i = 1; i < reports.size(); ++i) {
            if (reports[i].first > reports[i - 1].first)
                longest = std::max(longest, reports[i].first - reports[i - 1].first);
        }
        return longest;
    }
};

Conversion ToWav(FormatCode format, const std::string& source, const std::string& target, int cores,
                 const AppSettings& settings) {
    std::filesystem::remove(target);
    CoresMonitor monitor(cores);
    Conversion conversion;
    conversion.converted = ConvertFile(format, FORMAT_WAV, settings, source, target, monitor);
    conversion.bytes = ReadFile(target);
    conversion.warnings = monitor.warnings;
    conversion.failures = monitor.failures;
    conversion.reports = monitor.reports;
    return conversion;
}

void MakeWith(const std::string& command) {
    const test::CommandResult result = RunCommand(command);
    ASSERT_EQ(result.exitCode, 0) << command << "\n" << result.err;
}

// 25 s of noise and tones in every source kind (two stretches of at least kMinSegmentSeconds).
class SegmentedDecode : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (const char* tool : {"sox", "oggenc", "lame", "flac", "opusenc"}) {
            ASSERT_TRUE(test::RequireTool(tool));
        }
        folder_ = new ScopedFolder;
        const std::string wav = *folder_ / "song.wav";
        const std::string mono = *folder_ / "mono.wav";
        MakeWith("sox -n -r 44100 -c 2 -b 16 " + ShellQuote(wav) +
                 " synth 25 sine 440 sine 660 : synth 25 pinknoise vol 0.1 2>/dev/null");
        MakeWith("sox -n -r 22050 -c 1 -b 16 " + ShellQuote(mono) +
                 " synth 25 pinknoise 2>/dev/null");
        const auto at = [](const char* name) { return ShellQuote(*folder_ / name); };
        MakeWith("oggenc -Q -q 3 -o " + at("song.ogg") + " " + ShellQuote(wav));
        MakeWith("oggenc -Q -q 1 -o " + at("mono.ogg") + " " + ShellQuote(mono));
        MakeWith("cat " + at("song.ogg") + " " + at("mono.ogg") + " > " + at("chained.ogg"));
        MakeWith("lame --quiet -b 128 " + ShellQuote(wav) + " " + at("song.mp3"));
        MakeWith("flac -s -f -o " + at("song.flac") + " " + ShellQuote(wav));
        MakeWith("opusenc --quiet " + ShellQuote(wav) + " " + at("song.opus"));
        MakeWith("sox " + ShellQuote(wav) + " " + at("song.aiff"));
        MakeWith("sox " + ShellQuote(wav) + " " + at("song.w64"));
        // A stretch of zeros in the middle of the Vorbis stream: pages lost to damage.
        std::string damaged = ReadFile(*folder_ / "song.ogg");
        std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(damaged.size() / 2), 4000, '\0');
        test::WriteFile(*folder_ / "damaged.ogg", damaged);
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static ScopedFolder* folder_;
};

ScopedFolder* SegmentedDecode::folder_ = nullptr;

TEST_F(SegmentedDecode, EverySourceKindWritesTheBytesOfOnePass) {
    const struct {
        const char* name;
        FormatCode format;
    } sources[] = {
        {"song.ogg", FORMAT_OGG},    {"mono.ogg", FORMAT_OGG},   {"chained.ogg", FORMAT_OGG},
        {"damaged.ogg", FORMAT_OGG}, {"song.mp3", FORMAT_MP3},   {"song.flac", FORMAT_FLAC},
        {"song.opus", FORMAT_OPUS},  {"song.aiff", FORMAT_AIFF}, {"song.w64", FORMAT_W64},
        {"song.wav", FORMAT_WAV},
    };
    // Louder and verified: the stretches tally what they write after the level change.
    AppSettings loud;
    loud.VerifyTargets = VERIFY_LOSSLESS;
    loud.AmplifyWAV = 1;
    loud.AmplifyWAVCoeff = 400;  // clips: the count of clipped samples must add up too
    for (const AppSettings& settings : {AppSettings(), loud}) {
        for (const auto& source : sources) {
            SCOPED_TRACE(std::string(source.name) + (settings.AmplifyWAV ? ", louder" : "") +
                         (settings.VerifyTargets != 0 ? ", verified" : ""));
            const std::string path = *folder_ / source.name;
            const Conversion one = ToWav(source.format, path, *folder_ / "one.wav", 1, settings);
            const Conversion four = ToWav(source.format, path, *folder_ / "four.wav", 4, settings);
            ASSERT_TRUE(one.converted);
            EXPECT_TRUE(four.converted);
            EXPECT_EQ(four.failures, std::vector<std::string>{});
            const std::string name = source.name;
            if (name == "song.ogg" || name == "mono.ogg") {
                EXPECT_GT(four.LongestStep(), static_cast<uint64_t>(kMaxChunkSamples))
                    << "not split";
            }
            EXPECT_GT(one.bytes.size(), 44u);
            EXPECT_TRUE(one.bytes == four.bytes) << one.bytes.size() << " " << four.bytes.size();
            EXPECT_EQ(one.warnings, four.warnings);
            // Progress ends where one pass ends; it only grows, but for a damaged file, which is
            // split until the gap shows and then converted again in one pass.
            ASSERT_FALSE(four.reports.empty());
            if (name != "damaged.ogg") {
                EXPECT_TRUE(std::is_sorted(four.reports.begin(), four.reports.end()));
            }
            EXPECT_EQ(four.reports.back(), one.reports.back());
        }
    }
    for (const std::string& name : test::ListFiles(folder_->path())) {
        EXPECT_NE(name[0], '.') << "temporary file left: " << name;
    }
}

// A cancel stops every stretch; the target is not written and no temporary file stays.
TEST_F(SegmentedDecode, ACancelStopsEveryCore) {
    ScopedFolder out;
    CoresMonitor monitor(4);
    monitor.cancelAtReport = 2;
    EXPECT_FALSE(ConvertFile(FORMAT_OGG, FORMAT_WAV, AppSettings(), *folder_ / "song.ogg",
                             out / "song.wav", monitor));
    EXPECT_TRUE(test::ListFiles(out.path()).empty());
}

}  // namespace
}  // namespace sonalto
