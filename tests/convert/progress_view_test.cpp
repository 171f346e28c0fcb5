/*
 * Drives the two progress views by hand, with no conversion running, and checks the texts and bar
 * numbers they would show. A view is built from the target format, the number of files and the
 * width of the file bar. A file is then begun, fed sample counts and ended, in that order. The
 * calls that report progress return whether anything visible changed, so the tests check that
 * answer beside the text and the bar.
 */
#include "convert/progress_view.h"

#include <gtest/gtest.h>

namespace sonalto {
namespace {

TEST(BatchProgressView, LowerLineAndBarStandAtTheFileInHand) {
    BatchProgressView view(FORMAT_OGG, 1, 300);
    view.FileBegun(1, "only.wav");
    EXPECT_EQ(view.batchText(), "Converting 1 of 1 file(s) to OGG...");
    // The batch bar counts the file in hand as well, so it stands at 1 before that file is
    // finished.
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
    // Below 100 samples a percent is less than one whole sample, and 0 stands for an unknown
    // length. The first chunk therefore jumps to the end, and the later calls have nothing left to
    // change.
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
    EXPECT_FALSE(view.SamplesDone(5, 1000));
    EXPECT_EQ(view.fileText(), "Converting song.wav...0%");
    EXPECT_TRUE(view.SamplesDone(10, 1000));
    EXPECT_EQ(view.fileText(), "Converting song.wav...1%");
    // 10 of 1000 samples is 1% but only 0.04 of a pixel, so the text changes alone and the call
    // still returns true.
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
    // Uncapped, 600 of 100 samples would give 600% and pixel 60 on a bar of 10.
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

TEST(ParallelProgressView, NamesTheFilesInProgressAndCountsTheFinished) {
    ParallelProgressView view(FORMAT_OGG, 3, 100);
    view.FileBegun(1, "b.wav");
    view.FileBegun(0, "a.wav");
    EXPECT_EQ(view.fileText(), "Converting a.wav...0%, b.wav...0%");  // batch order
    // The text counts files begun, here two with none finished, while the batch bar below counts
    // finished ones and is still at 0.
    EXPECT_EQ(view.batchText(), "Converting 2 of 3 file(s) to OGG...");
    EXPECT_EQ(view.batchBarPosition(), 0);

    EXPECT_TRUE(view.SamplesDone(0, 50, 100));
    EXPECT_FALSE(view.SamplesDone(0, 50, 100));  // same percent: nothing to redraw
    EXPECT_TRUE(view.SamplesDone(1, 10, 100));
    EXPECT_EQ(view.fileText(), "Converting a.wav...50%, b.wav...10%");
    EXPECT_EQ(view.fileBarPosition(), 30);  // the mean of 50 and 10 percent

    view.FileFinished(0);
    EXPECT_EQ(view.fileText(), "Converting b.wav...10%");
    EXPECT_EQ(view.batchBarPosition(), 1);
    view.FileBegun(2, "c.wav");
    view.FileFinished(1);
    view.FileFinished(2);
    EXPECT_EQ(view.batchText(), "Converting 3 of 3 file(s) to OGG...");
    EXPECT_EQ(view.batchBarPosition(), 3);
    EXPECT_EQ(view.fileText(), "");
    // Index 7 was never begun, and the view answers false.
    EXPECT_FALSE(view.SamplesDone(7, 1, 1));  // a file not in progress
}

}  // namespace
}  // namespace sonalto
