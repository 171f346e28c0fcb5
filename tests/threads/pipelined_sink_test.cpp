// One file's decoding and encoding on two threads: the encoder thread must see the same chunks
// in the same order, so the target is the one a single thread makes.
#include "convert/pipelined_sink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <vector>

#include "codecs/decoders/ogg_decoder.h"
#include "convert/routes.h"
#include "support/scratch_files.h"

namespace sonalto {
namespace {

using test::ReadFile;
using test::ScopedFolder;

// The two conversions of the last test differ only in the answer this gives to spareCore(). It
// never cancels and drops the progress reports, so nothing else can make the targets differ.
class Monitor : public FileMonitor {
  public:
    explicit Monitor(bool spareCore) : spareCore_(spareCore) {}
    void Progress(uint64_t, uint64_t) override {}
    bool cancelled() const override { return false; }
    bool spareCore() const override { return spareCore_; }

  private:
    bool spareCore_;
};

// A sink that keeps every sample it is given, slowly, and refuses the chunk `failAt`.
class RecordingSink : public PcmSink {
  public:
    // `kept` and `finished` refer to variables of the test, because the PipelinedSink takes the
    // sink over by unique_ptr and the test has no other way to read the results. Both must outlive
    // that sink, so they are declared before it.
    RecordingSink(std::vector<int16_t>& kept, int failAt, bool& finished)
        : kept_(kept), failAt_(failAt), finished_(finished) {}
    AudioFormat Format() const override { return {2, 44100, 16}; }
    bool Write(const void* left, const void* right, int32_t count) override {
        // Counts refused chunks too, so just one call fails: with `failAt` 7 it is the eighth.
        // Were a chunk handed on after that one, it would be accepted and show up in `kept`.
        if (chunks_++ == failAt_) return false;
        const auto* l = static_cast<const int16_t*>(left);
        const auto* r = static_cast<const int16_t*>(right);
        for (int32_t i = 0; i < count; ++i) kept_.insert(kept_.end(), {l[i], r[i]});
        std::this_thread::yield();
        return true;
    }
    // An assignment, not a comparison: it notes the call and returns true even after a refused
    // chunk. A false result from the outer Finish() therefore has to come from the pipeline
    // remembering the refusal.
    bool Finish() override { return finished_ = true; }
    Reason WriteFailure() const override { return Reason("refused"); }

  private:
    std::vector<int16_t>& kept_;
    int failAt_;
    int chunks_ = 0;
    bool& finished_;
};

TEST(PipelinedSink, HandsEveryChunkOnInOrderAndReportsARefusedOne) {
    std::vector<int16_t> left(1500), right(1500);
    std::iota(left.begin(), left.end(), 0);
    std::iota(right.begin(), right.end(), -1500);
    // -1 equals no chunk number, so that round refuses nothing.
    for (const int failAt : {-1, 7}) {
        SCOPED_TRACE(failAt);
        std::vector<int16_t> kept, expected;
        bool finished = false;
        PipelinedSink sink(std::make_unique<RecordingSink>(kept, failAt, finished));
        bool allAccepted = true;
        // Chunks of varying sizes, each with its own samples, many more than the queue holds.
        for (int chunk = 0; chunk < 40; ++chunk) {
            // Runs from 100 to 100 + 37 * 12 = 544 and starts again every 13 chunks, so it stays
            // inside the 1500-sample buffers.
            const int32_t count = 100 + 37 * (chunk % 13);
            for (int32_t i = 0; i < count; ++i) {
                // Chunks start 1000 apart and hold at most 544 samples, so no two share a left
                // value, even where int16_t wraps (chunk 33 starts at 33000, stored as -32536).
                // The same buffers are refilled for each chunk: a sink that queued the pointers
                // instead of the samples would hand on the wrong ones.
                left[i] = int16_t(chunk * 1000 + i);
                right[i] = int16_t(-left[i]);
            }
            // The loop goes on offering chunks after the refusal, but only those before it may
            // arrive.
            if (failAt < 0 || chunk < failAt) {
                for (int32_t i = 0; i < count; ++i) {
                    expected.insert(expected.end(), {left[i], right[i]});
                }
            }
            // Write stands left of && so that it runs for every chunk; the other way round, the
            // first refusal would end the writing. The test does not say which call must return
            // false, as the refusal happens behind a queue.
            allAccepted = sink.Write(left.data(), right.data(), count) && allAccepted;
        }
        // `kept` and `finished` are read only after this, since chunks may still be waiting in the
        // queue before it.
        const bool complete = sink.Finish();
        EXPECT_TRUE(finished) << "the wrapped sink closes its file either way";
        EXPECT_EQ(kept, expected);
        EXPECT_EQ(complete, failAt < 0);
        if (failAt >= 0) {
            EXPECT_FALSE(allAccepted);
        }
    }
}

// The source is at 44100 Hz in every case. WAV to OGG splits only at 48000 Hz, where resampling
// gives the decoding side work; MP3 to WAV does not split even then, as writing WAV leaves the
// other side nothing to encode.
TEST(PipelinedSink, SplitsOnlyWhereBothHalvesHaveWork) {
    const AudioFormat cd{2, 44100, 16}, dvd{2, 48000, 16};
    const struct {
        FormatCode source, target;
        AudioFormat to;
        bool split;
    } cases[] = {
        {FORMAT_MP3, FORMAT_OGG, cd, true},  {FORMAT_OGG, FORMAT_MP3, cd, true},
        {FORMAT_WAV, FORMAT_OGG, dvd, true}, {FORMAT_WAV, FORMAT_OGG, cd, false},
        {FORMAT_OGG, FORMAT_WAV, cd, false}, {FORMAT_MP3, FORMAT_WAV, dvd, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitPays(c.source, c.target, cd, c.to), c.split)
            << c.source << " to " << c.target << " at " << c.to.sampleRate;
    }
}

TEST(PipelinedSink, AConversionOnTwoThreadsMakesTheTargetOfOne) {
    AppSettings settings;
    settings.ConvertAllPairs = 1;
    // A fixed rate and a level change: the resampler and the scaling run on the decoding side.
    settings.AutoDestMP3EncodingParam = 0;
    settings.MP3SampleRate = 48000;
    settings.MP3BitRate = 160;
    settings.AmplifyWAV = 1;
    settings.AmplifyWAVCoeff = 70;
    const struct {
        const char* fixture;
        FormatCode source;
        FormatCode target;
    } cases[] = {
        // Each is split: a decoder, or the resampler, on one side and an encoder on the other.
        {"stream/stereo_44100.ogg", FORMAT_OGG, FORMAT_MP3},
        {"stream/joint_stereo_44100.mp3", FORMAT_MP3, FORMAT_MP3},
        {"convert/mono_22050.wav", FORMAT_WAV, FORMAT_MP3},
        {"stream/vbr_xing.mp3", FORMAT_MP3, FORMAT_OGG},
    };
    ScopedFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string source = std::string(SONALTO_FIXTURES) + "/" + c.fixture;
        const char* extension = c.target == FORMAT_MP3   ? ".mp3"
                                : c.target == FORMAT_WAV ? ".wav"
                                                         : ".ogg";
        const std::string one = folder / (std::string("one") + extension);
        const std::string two = folder / (std::string("two") + extension);
        Monitor single(false), pipelined(true);
        ASSERT_TRUE(ConvertFile(c.source, c.target, settings, source, one, single));
        ASSERT_TRUE(ConvertFile(c.source, c.target, settings, source, two, pipelined));
        if (c.target == FORMAT_OGG) {
            // Two OGG encodings differ in their random stream serial numbers only.
            COggDecoder a, b;
            ASSERT_TRUE(a.Open(one) && b.Open(two));
            // A serial number has a fixed width in an OGG page, so it changes bytes but not the
            // file's length.
            EXPECT_EQ(std::filesystem::file_size(one), std::filesystem::file_size(two));
            std::vector<int16_t> la(kMaxChunkSamples), ra(kMaxChunkSamples), lb(kMaxChunkSamples),
                rb(kMaxChunkSamples);
            PcmChunk ca{la.data(), ra.data(), 0, 0}, cb{lb.data(), rb.data(), 0, 0};
            std::vector<int16_t> da, db;
            // Only left samples are compared; `ra` and `rb` give Read a place for the right ones.
            while (a.Read(ca) && ca.count > 0) {
                da.insert(da.end(), la.begin(), la.begin() + ca.count);
            }
            while (b.Read(cb) && cb.count > 0) {
                db.insert(db.end(), lb.begin(), lb.begin() + cb.count);
            }
            // Two decodes that both gave nothing would also be equal.
            EXPECT_FALSE(da.empty());
            EXPECT_TRUE(da == db);
        } else {
            // Compared inside EXPECT_TRUE so that a failure does not print two whole files.
            EXPECT_TRUE(ReadFile(one) == ReadFile(two));
        }
        // The next case uses the same base names, and a leftover must not pass for its result.
        std::filesystem::remove(one);
        std::filesystem::remove(two);
    }
}

}  // namespace
}  // namespace sonalto
