// Album gains on several threads: the batch measures each album ahead on its workers, then
// converts on them. Built and run under ThreadSanitizer as well as the other sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "codecs/decoders/ogg_decoder.h"
#include "convert/batch.h"
#include "support/required_tools.h"
#include "support/run_command.h"
#include "support/scratch_files.h"

namespace sonalto {
namespace {

using test::ScopedFolder;

class NoObserver : public BatchObserver {
  public:
    void FileBegun(int32_t, const BatchFile&) override {}
    void FileProgress(int32_t, uint64_t, uint64_t) override {}
    void FileFinished(int32_t, const BatchFile&, const FileResult&) override {}
};

// The REPLAYGAIN_* comments of an OGG file.
std::map<std::string, std::string> GainComments(const std::string& path) {
    COggDecoder decoder;
    std::map<std::string, std::string> gains;
    if (!decoder.Open(path)) return gains;
    for (const std::string& comment : decoder.AllComments()) {
        const std::size_t equals = comment.find('=');
        if (comment.starts_with("REPLAYGAIN_")) {
            gains[comment.substr(0, equals)] = comment.substr(equals + 1);
        }
    }
    return gains;
}

// Two albums (folders) of mixed sources converted by three jobs and by one: every file of an
// album carries the same album gain, the two albums differ, and the fields are those of the
// one-job batch.
TEST(AlbumLoudnessThreads, EveryFileOfAnAlbumGetsItsAlbumGain) {
    ASSERT_TRUE(test::RequireTool("sox"));
    // Two seconds each (a gated loudness needs 0.4 s at least), the noise repeatable (-R).
    const struct {
        const char* recipe;
        const char* name;
        FormatCode format;
    } sources[] = {
        {"-r 44100 -c 2 synth 2 sine 440 gain -12", "a/one.ogg", FORMAT_OGG},
        {"-r 22050 -c 1 -b 16 synth 2 pinknoise gain -20", "a/two.wav", FORMAT_WAV},
        {"-r 48000 -c 2 -b 16 synth 2 sine 1000 gain -6", "a/three.aiff", FORMAT_AIFF},
        {"-r 96000 -c 2 -b 16 synth 2 sine 2000 gain -30", "b/four.flac", FORMAT_FLAC},
        {"-r 44100 -c 2 -b 16 synth 2 pinknoise gain -25", "b/five.wav", FORMAT_WAV},
    };
    AppSettings settings;
    settings.ReplayGainOpt = REPLAYGAIN_WRITE;
    settings.ReplayGainAlbum = 1;
    std::vector<std::map<std::string, std::string>> byJobs[2];
    for (const int jobs : {3, 1}) {
        ScopedFolder folder;
        std::vector<BatchFile> files;
        for (const auto& source : sources) {
            const std::string path = folder / source.name;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            const std::string recipe = source.recipe;
            const std::size_t synth = recipe.find(" synth");
            ASSERT_EQ(test::RunCommand("sox -R -n " + recipe.substr(0, synth) + " " +
                                       test::ShellQuote(path) + recipe.substr(synth))
                          .exitCode,
                      0)
                << path;
            files.push_back(
                BatchFile{static_cast<int32_t>(files.size()), path, source.format, 0, {}, {}});
        }
        NoObserver observer;
        const CancelFlag cancel;
        const std::vector<FileResult> results =
            RunBatch(settings, files, FORMAT_OGG, observer, cancel, DefaultRoutes(), jobs);
        ASSERT_EQ(results.size(), files.size());
        auto& gains = byJobs[jobs == 1 ? 1 : 0];
        for (const FileResult& result : results) {
            ASSERT_EQ(result.outcome, FileOutcome::Converted) << result.reason;
            gains.push_back(GainComments(result.targetPath));
        }
    }
    const auto& gains = byJobs[0];
    EXPECT_EQ(gains, byJobs[1]);
    for (std::size_t i : {1, 2}) {
        EXPECT_EQ(gains[i].at("REPLAYGAIN_ALBUM_GAIN"), gains[0].at("REPLAYGAIN_ALBUM_GAIN"));
    }
    EXPECT_EQ(gains[4].at("REPLAYGAIN_ALBUM_GAIN"), gains[3].at("REPLAYGAIN_ALBUM_GAIN"));
    EXPECT_NE(gains[3].at("REPLAYGAIN_ALBUM_GAIN"), gains[0].at("REPLAYGAIN_ALBUM_GAIN"));
    EXPECT_NE(gains[0].at("REPLAYGAIN_TRACK_GAIN"), gains[1].at("REPLAYGAIN_TRACK_GAIN"));
}

}  // namespace
}  // namespace sonalto
