/*
 * Feeds sample counts to FileProgress and checks the percentage texts and bar positions it sends
 * to a recording display. Advance adds to a running total, and Complete brings text and bar to
 * their end whatever was counted. A text or position is sent only when it changes, so the recorded
 * lists show each step once.
 */
#include "convert/file_progress.h"

#include <gtest/gtest.h>

#include "test_doubles.h"

namespace sonalto {
namespace {

using test::RecordingProgress;

TEST(FileProgress, ShortOrUnknownSourcesReachTheEndWithTheFirstChunk) {
    // Below 100 samples a whole-number step per percent would be 0, and a total of 0 means the
    // length is unknown; both must go straight to 100%.
    for (uint32_t total : {0u, 1u, 99u}) {
        SCOPED_TRACE(total);
        RecordingProgress progress;
        progress.barWidth = 200;
        FileProgress file(progress, "a.ogg", total);
        EXPECT_EQ(progress.fileBarLow, 0);
        EXPECT_EQ(progress.fileBarHigh, 200);
        file.Advance(1024);
        file.Advance(1024);
        file.Complete();
        EXPECT_EQ(progress.fileTexts, std::vector<std::string>{"Converting a.ogg...100%"});
        EXPECT_EQ(progress.filePositions, (std::vector<int32_t>{0, 200}));
    }
}

TEST(FileProgress, TextPerPercentAndBarPerPixel) {
    RecordingProgress progress;
    progress.barWidth = 4;
    FileProgress file(progress, "song.wav", 1000);  // 10 samples per percent, 250 per pixel
    file.Advance(5);
    EXPECT_TRUE(progress.fileTexts.empty());
    file.Advance(5);
    EXPECT_EQ(progress.fileTexts.back(), "Converting song.wav...1%");
    // 5 + 5 + 240 = 250 samples: 25% and the first of four pixels.
    file.Advance(240);
    EXPECT_EQ(progress.fileTexts.back(), "Converting song.wav...25%");
    EXPECT_EQ(progress.filePositions, (std::vector<int32_t>{0, 1}));
    file.Advance(1);
    EXPECT_EQ(progress.fileTexts.size(), 2u);  // 25% again: no new text
    file.Complete();
    EXPECT_EQ(progress.fileTexts.back(), "Converting song.wav...100%");
    EXPECT_EQ(progress.filePositions.back(), 4);
}

TEST(FileProgress, ASourceLongerThanAnnouncedStopsAt100AndAFullBar) {
    RecordingProgress progress;
    progress.barWidth = 10;
    FileProgress file(progress, "x.mp3", 100);
    file.Advance(100);
    // 600 of 100 announced samples would be 600% without a cap.
    file.Advance(500);
    const std::size_t texts = progress.fileTexts.size();
    file.Complete();
    EXPECT_EQ(progress.fileTexts.size(), texts);  // already at 100%
    EXPECT_EQ(progress.fileTexts.back(), "Converting x.mp3...100%");
    EXPECT_EQ(progress.filePositions.back(), 10);
}

TEST(FileProgress, ABarWithoutWidthIsHarmless) {
    RecordingProgress progress;
    progress.barWidth = 0;
    FileProgress file(progress, "x.ogg", 5000);
    file.Advance(5000);
    EXPECT_EQ(progress.fileTexts.back(), "Converting x.ogg...100%");
    // Only the starting position is sent: with no pixels the bar cannot move, but the text still
    // reaches 100%.
    EXPECT_EQ(progress.filePositions, std::vector<int32_t>{0});
}

}  // namespace
}  // namespace sonalto
