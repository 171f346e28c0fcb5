#include "convert/chunk_loop.h"

#include <gtest/gtest.h>

#include "test_doubles.h"

namespace sonalto {
namespace {

using test::RecordingMonitor;

// A mono 16-bit source of `chunks` chunks of 100 samples, each sample its chunk's number; the
// last chunk comes with endOfStream set, or an error ends it early.
class CountingSource : public PcmSource {
  public:
    CountingSource(int chunks, int errorAt = -1) : chunks_(chunks), errorAt_(errorAt) {}
    bool Open(const std::string&) override { return true; }
    Reason OpenFailure() const override { return {}; }
    AudioFormat Format() const override { return {1, 8000, 16}; }
    uint32_t TotalSamples() const override { return uint32_t(chunks_) * 100; }
    ReadOutcome Read(PcmChunk& chunk) override {
        if (read_ == errorAt_) return ReadOutcome::Error;
        if (read_ == chunks_) return ReadOutcome::End;
        auto* left = static_cast<int16_t*>(chunk.left);
        for (int i = 0; i < 100; ++i) left[i] = int16_t(read_ + 1);
        chunk.count = 100;
        if (++read_ == chunks_) chunk.endOfStream = 1;
        return ReadOutcome::Samples;
    }
    SourceTags Tags() override { return std::monostate{}; }

  private:
    int chunks_, errorAt_, read_ = 0;
};

// Records the first sample of every chunk it is given; refuses the chunk numbered `failAt`.
class RecordingSink : public PcmSink {
  public:
    explicit RecordingSink(int failAt = -1) : failAt_(failAt) {}
    AudioFormat Format() const override { return {1, 8000, 16}; }
    bool Write(const void* left, const void*, int32_t) override {
        const int16_t first = *static_cast<const int16_t*>(left);
        if (first == failAt_) return false;
        written.push_back(first);
        return true;
    }
    bool Finish() override { return true; }
    Reason WriteFailure() const override { return Reason(ReasonCode::DiskFull); }
    std::vector<int16_t> written;

  private:
    int failAt_;
};

TEST(ChunkLoop, EndsCancelsAndFailsAtChunkBoundaries) {
    struct Case {
        const char* what;
        int chunks, errorAt, failAt, cancelAtReport;
        bool completes;
        std::vector<int16_t> written;
        std::vector<std::string> failures;
    };
    const Case cases[] = {
        {"whole source", 3, -1, -1, 0, true, {1, 2, 3}, {}},
        {"cancel drops the chunk just read", 3, -1, -1, 2, false, {1}, {}},
        // The source had ended with the chunk: the file is complete, so it is written.
        {"cancel after the end", 3, -1, -1, 3, true, {1, 2, 3}, {}},
        {"decoding error", 3, 1, -1, 0, false, {1}, {"decoding error at 00:00 (sample 100)"}},
        {"failed write", 3, -1, 2, 0, false, {1}, {"the disk is full"}},
        // Even the last chunk: a target missing its end is not a success.
        {"failed last write", 3, -1, 3, 0, false, {1, 2}, {"the disk is full"}},
        {"empty source", 0, -1, -1, 0, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingSource source(c.chunks, c.errorAt);
        RecordingSink sink(c.failAt);
        RecordingMonitor monitor;
        monitor.cancelAtReport = c.cancelAtReport;
        EXPECT_EQ(PumpChunks(source, sink, std::nullopt, monitor), c.completes);
        EXPECT_EQ(sink.written, c.written);
        EXPECT_EQ(monitor.failures, c.failures);
    }
}

TEST(ChunkLoop, ReportsSamplesReadOfTheAnnouncedTotal) {
    CountingSource source(3);
    RecordingSink sink;
    RecordingMonitor monitor;
    EXPECT_TRUE(PumpChunks(source, sink, std::nullopt, monitor));
    using Report = std::pair<uint64_t, uint64_t>;
    EXPECT_EQ(monitor.reports, (std::vector<Report>{{100, 300}, {200, 300}, {300, 300}}));
}

TEST(ChunkLoop, ScalesTheSourceSamplesBeforeWriting) {
    CountingSource source(2);
    RecordingSink sink;
    RecordingMonitor monitor;
    EXPECT_TRUE(PumpChunks(source, sink, 3.0f, monitor));
    EXPECT_EQ(sink.written, (std::vector<int16_t>{3, 6}));
}

}  // namespace
}  // namespace sonalto
