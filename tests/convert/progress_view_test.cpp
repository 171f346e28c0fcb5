/*
 * Feeds the two progress views file names and sample counts and reads back the texts and bar
 * positions they work out, without converting audio. BatchProgressView follows one file at a time:
 * FileBegun resets the file line, and the SamplesDone and FileCompleted calls after it apply to
 * that file. ParallelProgressView takes a file index from 0 with each call and pools the samples
 * of the files in progress. The boolean results say whether the text or the bar moved, so a caller
 * can skip needless redraws.
 */
#include "convert/progress_view.h"

#include <gtest/gtest.h>

namespace sonalto {
namespace {

TEST(BatchProgressView, LowerLineAndBarStandAtTheFileInHand) {
    BatchProgressView view(FORMAT_OGG, 1, 300);
    view.FileBegun(1, "only.wav");
    EXPECT_EQ(view.batchText(), "Converting 1 of 1 file(s) to OGG...");
    EXPECT_EQ(view.batchBarPosition(), 1);
    EXPECT_EQ(view.batchBarRange(), 1);  // full during the file
    EXPECT_EQ(view.fileText(), "Converting only.wav...0%");
    EXPECT_EQ(view.fileBarPosition(), 0);
    EXPECT_EQ(view.fileBarRange(), 300);

    BatchProgressView toMp3(FORMAT_MP3, 5, 10);
    toMp3.FileBegun(3, "c.ogg");
    EXPECT_EQ(toMp3.batchText(), "Converting 3 of 5 file(s) to MP3...");
    EXPECT_EQ(BatchProgressText(2, 7, FORMAT_WAV), "Converting 2 of 7 file(s) to WAV...");
}

TEST(BatchProgressView, ShortOrUnknownSourcesReachTheEndWithTheFirstChunk) {
    // All three totals are below 100, so total / 100 in whole numbers is 0; a view stepping by
    // that quotient would divide by zero or never advance.
    for (uint64_t total : {0u, 1u, 99u}) {
        SCOPED_TRACE(total);
        BatchProgressView view(FORMAT_WAV, 1, 200);
        view.FileBegun(1, "a.ogg");
        EXPECT_TRUE(view.SamplesDone(1024, total));
        EXPECT_EQ(view.fileText(), "Converting a.ogg...100%");
        EXPECT_EQ(view.fileBarPosition(), 200);
        EXPECT_FALSE(view.SamplesDone(2048, total));
        EXPECT_FALSE(view.FileCompleted());
    }
}

TEST(BatchProgressView, TextPerPercentAndBarPerPixel) {
    BatchProgressView view(FORMAT_OGG, 1, 4);
    view.FileBegun(1, "song.wav");  // 1000 samples: 10 per percent, 250 per pixel
    // 5 of 1000 samples is 0.5%, rounded down to 0%, and 5 * 4 / 1000 is pixel 0, so neither part
    // moves.
    EXPECT_FALSE(view.SamplesDone(5, 1000));
    EXPECT_EQ(view.fileText(), "Converting song.wav...0%");
    // The percentage alone is enough for true: 10 * 100 / 1000 is 1, while 10 * 4 / 1000 is still
    // pixel 0.
    EXPECT_TRUE(view.SamplesDone(10, 1000));
    EXPECT_EQ(view.fileText(), "Converting song.wav...1%");
    EXPECT_EQ(view.fileBarPosition(), 0);
    EXPECT_TRUE(view.SamplesDone(250, 1000));
    EXPECT_EQ(view.fileText(), "Converting song.wav...25%");
    EXPECT_EQ(view.fileBarPosition(), 1);
    EXPECT_FALSE(view.SamplesDone(251, 1000));  // 25% again, same pixel: nothing to redraw
    EXPECT_TRUE(view.FileCompleted());
    EXPECT_EQ(view.fileText(), "Converting song.wav...100%");
    EXPECT_EQ(view.fileBarPosition(), 4);

    // The next file starts from nothing.
    view.FileBegun(2, "next.wav");
    EXPECT_EQ(view.fileText(), "Converting next.wav...0%");
    EXPECT_EQ(view.fileBarPosition(), 0);
}

TEST(BatchProgressView, ASourceLongerThanAnnouncedStopsAt100AndAFullBar) {
    BatchProgressView view(FORMAT_MP3, 1, 10);
    view.FileBegun(1, "x.mp3");
    view.SamplesDone(100, 100);
    // Unclamped, this would read 600% and put the bar at 60 of 10.
    view.SamplesDone(600, 100);
    EXPECT_EQ(view.fileText(), "Converting x.mp3...100%");
    EXPECT_EQ(view.fileBarPosition(), 10);
    EXPECT_FALSE(view.FileCompleted());  // already at 100%
}

TEST(BatchProgressView, ABarWithoutWidthIsHarmless) {
    BatchProgressView view(FORMAT_OGG, 1, 0);
    view.FileBegun(1, "x.ogg");
    view.SamplesDone(5000, 5000);
    EXPECT_EQ(view.fileText(), "Converting x.ogg...100%");
    EXPECT_EQ(view.fileBarPosition(), 0);
}

TEST(ParallelProgressView, ShowsTheAudioOfTheFilesInHandAndStepsAsEachFileBegins) {
    ParallelProgressView view(FORMAT_OGG, 3, 100);
    view.FileBegun(1, "b.wav");
    view.FileBegun(0, "a.wav");
    EXPECT_EQ(view.fileText(), "Converting a.wav, b.wav...0%");  // batch order
    EXPECT_EQ(view.batchText(), "Converting 2 of 3 file(s) to OGG...");
    EXPECT_EQ(view.batchBarPosition(), 2);  // one step as each file begins

    EXPECT_TRUE(view.SamplesDone(0, 50, 100));
    EXPECT_FALSE(view.SamplesDone(0, 50, 100));  // nothing moved: nothing to redraw
    EXPECT_TRUE(view.SamplesDone(1, 30, 300));
    // 80 of 400 samples: a long file weighs by its length.
    EXPECT_EQ(view.fileText(), "Converting a.wav, b.wav...20%");
    // (50 + 30) of (100 + 300) samples is 20%; averaging the files' own 50% and 10% would give
    // 30%.
    EXPECT_EQ(view.fileBarPosition(), 20);

    // A finished file takes its samples out of the pool, leaving 30 of 300, so the percentage can
    // fall from 20 to 10. The batch bar counts files begun and keeps its 2.
    view.FileFinished(0);
    EXPECT_EQ(view.fileText(), "Converting b.wav...10%");
    EXPECT_EQ(view.batchBarPosition(), 2);
    view.FileBegun(2, "c.wav");
    EXPECT_EQ(view.batchText(), "Converting 3 of 3 file(s) to OGG...");
    EXPECT_EQ(view.batchBarPosition(), 3);
    view.FileFinished(1);
    view.FileFinished(2);
    EXPECT_EQ(view.fileText(), "");
    EXPECT_EQ(view.fileBarPosition(), 0);
    EXPECT_FALSE(view.SamplesDone(7, 1, 1));  // a file not in progress
}

TEST(ParallelProgressView, EightLongFilesAQuarterThroughShowAQuarter) {
    constexpr uint64_t kTwentyMinutes = 20ULL * 60 * 44100;
    ParallelProgressView view(FORMAT_MP3, 8, 459);
    for (int32_t i = 0; i < 8; ++i) view.FileBegun(i, std::to_string(i) + ".wav");
    for (int32_t i = 0; i < 8; ++i) {
        // i % 4 * 2 runs 0, 2, 4, 6, so the files stand at 24, 26, 28 and 30%, twice over: 27% on
        // average. The pooled 114,307,200 samples times 100 or 459 no longer fit in 32 bits, so
        // the case also needs 64-bit products.
        view.SamplesDone(i, kTwentyMinutes * static_cast<uint64_t>(24 + i % 4 * 2) / 100,
                         kTwentyMinutes);
    }
    EXPECT_EQ(view.batchText(), "Converting 8 of 8 file(s) to MP3...");
    EXPECT_EQ(view.batchBarPosition(), 8);
    EXPECT_EQ(view.fileText(),
              "Converting 0.wav, 1.wav, 2.wav, 3.wav, 4.wav, 5.wav, 6.wav, "
              "7.wav...27%");
    // 123.93 rounded down to 123.
    EXPECT_EQ(view.fileBarPosition(), 459 * 27 / 100);

    // A source of unknown length counts as read with its first report, as with one job.
    ParallelProgressView unknown(FORMAT_OGG, 2, 100);
    unknown.FileBegun(0, "a.wav");
    unknown.SamplesDone(0, 4096, 0);
    EXPECT_EQ(unknown.fileText(), "Converting a.wav...100%");
}

}  // namespace
}  // namespace sonalto
