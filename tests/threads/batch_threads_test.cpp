// Several files converted at once on threads with the core alone, the way a parallel batch runs
// them: targets planned in batch order first, then each plan's route on whichever thread is
// free. Built and run under ThreadSanitizer as well as the other sanitizers.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "base/path_text.h"
#include "codecs/decoders/ogg_decoder.h"
#include "convert/batch.h"
#include "convert/batch_plan.h"
#include "support/required_tools.h"
#include "support/run_command.h"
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

// The sources of one batch: MP3 files of every kind the fixtures have, tagged files, and three
// files of one stem whose targets must all differ, copied under their batch names into `folder`.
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
        // ID3v2 tags and pictures, read and written through TagLib on every thread at once.
        {"tags/id3v23-latin-only.mp3", "latin.mp3", FORMAT_MP3},
        {"tags/id3v24-cyrillic.mp3", "cyrillic.mp3", FORMAT_MP3},
        {"tags/id3v23-cjk-cover.mp3", "cover.mp3", FORMAT_MP3},
        {"tags/albumartist-picture.ogg", "picture.ogg", FORMAT_OGG},
    };
    std::vector<BatchFile> files;
    for (const auto& source : sources) {
        const std::string path = folder / source.name;
        std::filesystem::copy_file(std::string(SONALTO_FIXTURES) + "/" + source.fixture, path);
        files.push_back(
            BatchFile{static_cast<int32_t>(files.size()), path, source.format, 0, {}, {}});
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

// The samples of an Opus file as opusdec gives them without dither, as a WAV file's bytes.
std::string DecodeOpus(const std::string& scratch, const std::string& path) {
    const std::string wav = scratch + "/decoded.wav";
    test::RunCommand("opusdec --quiet --no-dither " + test::ShellQuote(path) + " " +
                     test::ShellQuote(wav));
    return ReadFile(wav);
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
        } else if (target == FORMAT_OPUS) {
            // opusfile dithers its 16-bit output from a seed of the stream's serial number, so
            // the streams are compared as the reference decoder gives them without dither.
            const std::string samples = DecodeOpus(parallel.path(), plans[i].targetPath);
            EXPECT_GT(samples.size(), 44U);
            EXPECT_TRUE(samples == DecodeOpus(single.path(), referencePlans[i].targetPath));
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

TEST(BatchThreads, MixedSourcesToOpusOnSeveralThreadsMatchOneThread) {
    ASSERT_TRUE(test::RequireTool("opusdec"));
    ExpectSameAsOneThread(FORMAT_OPUS, AppSettings());
}

// Records a parallel batch's reports from every worker; can cancel at the first progress.
class SharedObserver : public BatchObserver {
  public:
    explicit SharedObserver(CancelFlag* cancelAtProgress = nullptr) : cancel_(cancelAtProgress) {}
    void FileBegun(int32_t index, const BatchFile&) override {
        const std::lock_guard<std::mutex> hold(lock_);
        begun.insert(index);
    }
    void FileProgress(int32_t, uint64_t, uint64_t) override {
        if (cancel_ != nullptr) cancel_->Request();
    }
    // A file is reported converted only once its target is in place: the commit that flushes and
    // moves it may finish after the worker went on to the next file.
    void FileFinished(int32_t index, const BatchFile&, const FileResult& result) override {
        const bool missing = result.outcome == FileOutcome::Converted &&
                             !std::filesystem::is_regular_file(result.targetPath);
        const std::lock_guard<std::mutex> hold(lock_);
        finished.insert(index);
        if (missing) reportedBeforeInPlace.insert(index);
    }
    std::set<int32_t> begun, finished, reportedBeforeInPlace;

  private:
    std::mutex lock_;
    CancelFlag* cancel_;
};

// Runs a batch of copies of the mixed sources with `jobs` workers; returns the results and the
// bytes of every target.
std::vector<std::pair<FileResult, std::string>> Batch(FormatCode target, AppSettings settings,
                                                      int jobs) {
    settings.ConvertAllPairs = 1;
    ScopedFolder folder;
    const std::vector<BatchFile> files = CopySources(folder);
    SharedObserver observer;
    CancelFlag cancel;
    std::vector<std::pair<FileResult, std::string>> outcome;
    for (FileResult& result :
         RunBatch(settings, files, target, observer, cancel, DefaultRoutes(), jobs)) {
        const std::string bytes =
            target == FORMAT_MP3 ? ReadFile(result.targetPath) : std::string();
        result.targetPath = FileNameOf(result.targetPath);
        outcome.emplace_back(std::move(result), bytes);
    }
    EXPECT_TRUE(observer.reportedBeforeInPlace.empty());
    return outcome;
}

TEST(BatchThreads, ABatchWithSeveralJobsGivesTheResultsOfOneJob) {
    for (FormatCode target : {FORMAT_OGG, FORMAT_MP3}) {
        SCOPED_TRACE(target);
        const auto parallel = Batch(target, AppSettings(), kThreads);
        const auto single = Batch(target, AppSettings(), 1);
        ASSERT_EQ(parallel.size(), single.size());
        for (std::size_t i = 0; i < single.size(); ++i) {
            EXPECT_EQ(parallel[i].first.outcome, FileOutcome::Converted);
            EXPECT_EQ(parallel[i].first.targetPath, single[i].first.targetPath);
            EXPECT_TRUE(parallel[i].second == single[i].second);
        }
    }
}

TEST(BatchThreads, AFileWaitsForTheEarlierFileThatReplacesItsSource) {
    // Under overwrite, x.ogg becomes x.mp3 over the source x.mp3, which then converts as the
    // batch's next file: one file at a time it reads the new x.mp3, and so must a parallel run.
    std::string expected;
    for (int jobs : {1, kThreads}) {
        SCOPED_TRACE(jobs);
        ScopedFolder folder;
        std::filesystem::copy_file(std::string(SONALTO_FIXTURES) + "/stream/stereo_44100.ogg",
                                   folder / "x.ogg");
        std::filesystem::copy_file(std::string(SONALTO_FIXTURES) + "/stream/mono_8000.mp3",
                                   folder / "x.mp3");
        AppSettings settings;
        settings.ConvertAllPairs = 1;
        settings.TargetExistsOpt = TARGET_EXISTS_OVERWRITE;
        const std::vector<BatchFile> files{{0, folder / "x.ogg", FORMAT_OGG, 0, {}, {}},
                                           {1, folder / "x.mp3", FORMAT_MP3, 0, {}, {}}};
        SharedObserver observer;
        CancelFlag cancel;
        const auto results =
            RunBatch(settings, files, FORMAT_MP3, observer, cancel, DefaultRoutes(), jobs);
        ASSERT_EQ(results.size(), 2u);
        ASSERT_EQ(FileNameOf(results[1].targetPath), "x_1.mp3");
        const std::string second = ReadFile(results[1].targetPath);
        if (expected.empty()) expected = second;
        EXPECT_TRUE(second == expected);
    }
}

TEST(BatchThreads, ACancelStopsEveryWorkerAndLeavesNoPartialFile) {
    ScopedFolder folder;
    const std::vector<BatchFile> files = CopySources(folder);
    const auto before = test::ListFiles(folder.path());
    AppSettings settings;
    settings.ConvertAllPairs = 1;
    CancelFlag cancel;
    SharedObserver observer(&cancel);
    const auto results =
        RunBatch(settings, files, FORMAT_OGG, observer, cancel, DefaultRoutes(), kThreads);
    EXPECT_LT(results.size(), files.size());
    EXPECT_EQ(observer.begun, observer.finished);
    EXPECT_EQ(observer.begun.size(), results.size());
    for (const FileResult& result : results) {
        EXPECT_EQ(result.outcome, FileOutcome::Cancelled);
    }
    EXPECT_EQ(test::ListFiles(folder.path()), before);  // no target, no temporary file
}

}  // namespace
}  // namespace sonalto
