// Several files converted at once on threads with the core alone, the way a parallel batch runs
// them: targets planned in batch order first, then each plan's route on whichever thread is
// free. Built and run under ThreadSanitizer as well as the other sanitizers.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "audio/ogg_decoder.h"
#include "base/path_text.h"
#include "convert/batch_plan.h"
#include "support/scratch_files.h"

namespace sonalto {
namespace {

using test::ReadFile;
using test::ScopedFolder;

constexpr int kThreads = 4;

class QuietMonitor : public FileMonitor {
  public:
    void Progress(uint64_t, uint64_t) override {}
    bool cancelled() const override { return false; }
};

// The sources of one batch: MP3 files of every kind the fixtures have, and three files of one
// stem whose targets must all differ, copied under their batch names into `folder`.
std::vector<BatchFile> CopySources(const ScopedFolder& folder) {
    const struct {
        const char* fixture;
        const char* name;
        FormatCode format;
    } sources[] = {
        {"stream/joint_stereo_44100.mp3", "joint.mp3", FORMAT_MP3},
        {"stream/mono_8000.mp3", "mono.mp3", FORMAT_MP3},
        {"stream/vbr_xing.mp3", "vbr.mp3", FORMAT_MP3},
        {"stream/id3v2_junk_before_frame.mp3", "tagged.mp3", FORMAT_MP3},
        {"wav/mpeg_layer3_stereo.wav", "mpeg-in-wav.wav", FORMAT_WAV},
        {"stream/stereo_22050.mp3", "song.mp3", FORMAT_MP3},
        {"convert/mono_22050.wav", "song.wav", FORMAT_WAV},
        {"stream/stereo_44100.ogg", "song.ogg", FORMAT_OGG},
    };
    std::vector<BatchFile> files;
    for (const auto& source : sources) {
        const std::string path = folder / source.name;
        std::filesystem::copy_file(std::string(SONALTO_FIXTURES) + "/" + source.fixture, path);
        files.push_back(BatchFile{static_cast<int32_t>(files.size()), path, source.format, 0});
    }
    return files;
}

// Runs every plan's route, `threads` at a time; true per file that converted.
std::vector<bool> RunPlans(const AppSettings& settings, const std::vector<BatchFile>& files,
                           const std::vector<FilePlan>& plans, int threads) {
    std::vector<char> converted(files.size(), 0);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            QuietMonitor monitor;
            for (std::size_t i = next++; i < files.size(); i = next++) {
                if (plans[i].outcome) continue;
                converted[i] =
                    plans[i].route(settings, files[i].sourcePath, plans[i].targetPath, monitor);
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    return std::vector<bool>(converted.begin(), converted.end());
}

// Everything an OGG file decodes to: the decoded samples do not depend on the serial numbers
// that make two encodings of the same input differ byte for byte.
std::vector<int16_t> DecodeOgg(const std::string& path) {
    COggDecoder decoder;
    std::vector<int16_t> samples;
    if (!decoder.Open(path)) return samples;
    std::vector<int16_t> left(kMaxChunkSamples), right(kMaxChunkSamples);
    PcmChunk chunk{left.data(), right.data(), 0, 0};
    while (decoder.Read(chunk) && chunk.count > 0) {
        samples.insert(samples.end(), left.begin(), left.begin() + chunk.count);
        samples.insert(samples.end(), right.begin(), right.begin() + chunk.count);
    }
    return samples;
}

// A batch converted on several threads gives what one thread gives, file for file.
void ExpectSameAsOneThread(FormatCode target, AppSettings settings) {
    settings.ConvertAllPairs = 1;
    ScopedFolder parallel, single;
    const std::vector<BatchFile> files = CopySources(parallel);
    const std::vector<BatchFile> reference = CopySources(single);

    const std::vector<FilePlan> plans = PlanBatch(settings, files, target, DefaultRoutes());
    const std::vector<bool> converted = RunPlans(settings, files, plans, kThreads);
    const std::vector<FilePlan> referencePlans =
        PlanBatch(settings, reference, target, DefaultRoutes());
    const std::vector<bool> referenceConverted = RunPlans(settings, reference, referencePlans, 1);

    std::set<std::string> targets;
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].sourcePath);
        ASSERT_FALSE(plans[i].outcome);
        EXPECT_TRUE(converted[i]);
        EXPECT_TRUE(referenceConverted[i]);
        EXPECT_TRUE(targets.insert(plans[i].targetPath).second) << "target given twice";
        EXPECT_EQ(FileNameOf(plans[i].targetPath), FileNameOf(referencePlans[i].targetPath));
        if (target == FORMAT_OGG) {
            const auto samples = DecodeOgg(plans[i].targetPath);
            EXPECT_FALSE(samples.empty());
            EXPECT_TRUE(samples == DecodeOgg(referencePlans[i].targetPath));
        } else {
            EXPECT_TRUE(ReadFile(plans[i].targetPath) == ReadFile(referencePlans[i].targetPath));
        }
    }
}

TEST(BatchThreads, MixedSourcesToOggOnSeveralThreadsMatchOneThread) {
    ExpectSameAsOneThread(FORMAT_OGG, AppSettings());
}

TEST(BatchThreads, MixedSourcesToMp3OnSeveralThreadsMatchOneThread) {
    ExpectSameAsOneThread(FORMAT_MP3, AppSettings());
}

}  // namespace
}  // namespace sonalto
