/*
 * Tests sorting at two levels: CompareTexts on single pairs of column texts, and FileListModel on
 * whole rows. The model tests insert entries made by Song, sort by a column and read the shown
 * texts back through Column, so they check what a user would see. Sorting the same column again
 * reverses it, which makes the order of the calls within a test matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filelist/file_list_model.h"
#include "filelist_test_support.h"

namespace sonalto {
namespace {

// Reduces a comparison result to -1, 0 or 1, because only its sign matters and its size may vary.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(CompareTexts, EachKindReadsItsColumnText) {
    struct Case {
        SortKind kind;
        const char* a;
        const char* b;
        int order;
    };
    // As text, "96" would follow "128" because '9' is above '1'; as numbers 96 is smaller. Times
    // compare by total seconds: 125:00 is 7500 against 185 for 03:05, and 01:00 equals 00:60
    // because both are 60.
    const Case cases[] = {
        {SortKind::Number, "96 kbps", "128 kbps", -1},  // not text order
        {SortKind::Number, "44100 Hz", "8000 Hz", 1},
        {SortKind::Number, "128 kbps", "128 kbps", 0},
        {SortKind::Number, "-1 kbps", "0 kbps", -1},
        {SortKind::Number, "", "5 kbps", -1},  // no number reads as 0
        {SortKind::MinutesSeconds, "03:05", "125:00", -1},
        {SortKind::MinutesSeconds, "02:59", "03:00", -1},
        {SortKind::MinutesSeconds, "10:00", "9:59", 1},
        {SortKind::MinutesSeconds, "01:00", "00:60", 0},
        {SortKind::MinutesSeconds, "03:05", "", 0},  // a text without a colon is never ordered
        {SortKind::Text, "apple.ogg", "banana.ogg", -1},
        {SortKind::Text, "b.ogg", "a.ogg", 1},
        {SortKind::Text, "same.ogg", "same.ogg", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(Sign(CompareTexts(c.kind, c.a, c.b)), c.order);
        // Swapping the two texts must turn the sign around, and equal texts must stay equal. A
        // sort relies on this to reach a consistent order.
        EXPECT_EQ(Sign(CompareTexts(c.kind, c.b, c.a)), -c.order);
    }
    // Case-sensitive: another case is never the same text.
    EXPECT_NE(CompareTexts(SortKind::Text, "Song.ogg", "song.ogg"), 0);
}

std::vector<std::string> Column(const FileListModel& list, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.rowCount(); ++row) texts.push_back(list.text(row, column));
    return texts;
}

// With 1000 samples per second the length comes out as exactly the given seconds: 185 gives 185000
// samples and is shown as 03:05.
FileEntry Song(const std::string& name, int32_t bitRate, uint32_t seconds) {
    FileEntry entry;
    entry.sourcePath = "/music/" + name;
    entry.format = FORMAT_MP3;
    entry.sampleRate = 1000;
    entry.totalSamples = seconds * 1000;
    entry.bitRate = bitRate;
    return entry;
}

TEST(FileListModel, ColumnClicksSortAscendingThenDescending) {
    FileListModel list(test::FakeProbe);
    list.InsertEntryRow(Song("c.mp3", 128, 7500));  // 125:00
    list.InsertEntryRow(Song("a.mp3", 96, 185));    // 03:05
    list.InsertEntryRow(Song("b.mp3", 320, 59));    // 00:59

    // The first click on a column sorts upwards. By seconds the rows are 59, 185 and 7500.
    list.SortByColumn(COLUMN_LENGTH);
    EXPECT_TRUE(list.sortAscending());
    EXPECT_EQ(Column(list, COLUMN_LENGTH), (std::vector<std::string>{"00:59", "03:05", "125:00"}));
    list.SortByColumn(COLUMN_LENGTH);
    EXPECT_FALSE(list.sortAscending());
    EXPECT_EQ(Column(list, COLUMN_LENGTH), (std::vector<std::string>{"125:00", "03:05", "00:59"}));

    // Another column starts ascending again.
    list.SortByColumn(COLUMN_BIT_RATE);
    // Ordered by number. Text order would put "128 kbps" first and "96 kbps" last.
    EXPECT_EQ(Column(list, COLUMN_BIT_RATE),
              (std::vector<std::string>{"96 kbps", "128 kbps", "320 kbps"}));
    list.SortByColumn(COLUMN_BIT_RATE);
    EXPECT_EQ(Column(list, COLUMN_BIT_RATE),
              (std::vector<std::string>{"320 kbps", "128 kbps", "96 kbps"}));

    list.SortByColumn(COLUMN_NAME);
    EXPECT_EQ(Column(list, COLUMN_NAME), (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3"}));
    list.SortByColumn(COLUMN_NAME);
    EXPECT_EQ(Column(list, COLUMN_NAME), (std::vector<std::string>{"c.mp3", "b.mp3", "a.mp3"}));

    // The rows moved with their entries, and the path index followed them.
    EXPECT_EQ(list.entry(0).sourcePath, "/music/c.mp3");
    // Names now run c, b, a, so the entry for a.mp3 has moved to row 2. A lookup still using the
    // old positions would return another row.
    EXPECT_EQ(list.FindRow("/music/a.mp3"), 2);

    // A row added later is appended, not sorted in.
    list.InsertEntryRow(Song("z.mp3", 1, 1));
    // The list is sorted downwards by name, which would put z.mp3 at the top, yet it lands in row
    // 3 after the three existing rows.
    EXPECT_EQ(list.text(3, COLUMN_NAME), "z.mp3");

    list.SortByColumn(kListColumnCount);  // no such column: nothing changes
    EXPECT_EQ(list.sortColumn(), COLUMN_NAME);
}

TEST(FileListModel, EqualTextsKeepTheirOrder) {
    FileListModel list(test::FakeProbe);
    for (const char* name : {"d.mp3", "b.mp3", "a.mp3", "c.mp3"})
        list.InsertEntryRow(Song(name, 128, 60));
    // All four rows show the same bit rate, so they have to keep the order in which they were
    // inserted.
    list.SortByColumn(COLUMN_BIT_RATE);
    EXPECT_EQ(Column(list, COLUMN_NAME),
              (std::vector<std::string>{"d.mp3", "b.mp3", "a.mp3", "c.mp3"}));
    // Sorting downwards must keep ties in place too. Simply reversing the sorted rows would give
    // c, a, b, d.
    list.SortByColumn(COLUMN_BIT_RATE);
    EXPECT_EQ(Column(list, COLUMN_NAME),
              (std::vector<std::string>{"d.mp3", "b.mp3", "a.mp3", "c.mp3"}));
}

}  // namespace
}  // namespace sonalto
