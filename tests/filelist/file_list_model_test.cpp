/*
 * Checks how the list model turns an entry's numbers into column texts and how its path index
 * holds a file to one row. Entries come in through ProbeFile, which here runs FakeProbe on real
 * scratch files, or straight through InsertEntryRow, which these tests use with paths that need
 * not exist. The tests then read back texts, stored entries and FindRow results. Row numbers shift
 * when rows go, so the steps inside a test depend on their order.
 */
#include "filelist/file_list_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "filelist_test_support.h"

namespace sonalto {
namespace {

using test::kFakeAudio;

// For an MP3, `channels` holds a channel mode rather than a count: the table below expects 0 as
// stereo, 1 as joint stereo, 2 as dual channel and 3 as mono.
FileEntry Entry(FormatCode format, uint32_t channels, uint32_t sampleRate, int32_t bitRate,
                uint32_t totalSamples, const std::string& path = "/music/song.ogg") {
    FileEntry entry;
    entry.sourcePath = path;
    entry.format = format;
    entry.channels = channels;
    entry.sampleRate = sampleRate;
    entry.bitRate = bitRate;
    entry.totalSamples = totalSamples;
    return entry;
}

struct RowTextCase {
    const char* what;
    FileEntry entry;
    // The order must match the column numbers 0 to 4, because the test uses one index for both.
    std::array<const char*, 5> texts;  // name, length, bit rate, frequency, channels
};

TEST(FileListModel, RowTextsFollowTheEntry) {
    // Length is samples divided by rate, cut into minutes and seconds: 44100 * 185 samples at
    // 44100 Hz are 185 s, so "03:05". Minutes are padded to two digits but may grow, as 7500 s
    // gives "125:00". The largest case is 4294967295 s, which is 71582788 minutes and 15 s.
    const RowTextCase cases[] = {
        {"stereo CD WAV",
         Entry(FORMAT_WAV, 2, 44100, 1411, 44100 * 185, "/m/cd.wav"),
         {"cd.wav", "03:05", "1411 kbps", "44100 Hz", "Stereo"}},
        {"minutes past two digits",
         Entry(FORMAT_OGG, 1, 8000, 0, 8000u * 7500, "/m/long.ogg"),
         {"long.ogg", "125:00", "0 kbps", "8000 Hz", "Mono"}},
        {"zero rate shows as 1 Hz",
         Entry(FORMAT_WAV, 0, 0, 0, 125, "/m/odd.wav"),
         {"odd.wav", "02:05", "0 kbps", "1 Hz", "Mono"}},
        {"six channels",
         Entry(FORMAT_WAV, 6, 48000, 4608, 0, "/m/surround.wav"),
         {"surround.wav", "00:00", "4608 kbps", "48000 Hz", "6"}},
        {"mp3 stereo",
         Entry(FORMAT_MP3, 0, 44100, 128, 0, "/m/a.mp3"),
         {"a.mp3", "00:00", "128 kbps", "44100 Hz", "Stereo"}},
        {"mp3 joint",
         Entry(FORMAT_MP3, 1, 44100, 128, 0, "/m/b.mp3"),
         {"b.mp3", "00:00", "128 kbps", "44100 Hz", "Joint Stereo"}},
        {"mp3 dual",
         Entry(FORMAT_MP3, 2, 44100, 128, 0, "/m/c.mp3"),
         {"c.mp3", "00:00", "128 kbps", "44100 Hz", "Dual Channel"}},
        {"mp3 mono",
         Entry(FORMAT_MP3, 3, 44100, 128, 0, "/m/d.mp3"),
         {"d.mp3", "00:00", "128 kbps", "44100 Hz", "Mono"}},
        {"mp3 unknown mode",
         Entry(FORMAT_MP3, 7, 44100, 128, 0, "/m/e.mp3"),
         {"e.mp3", "00:00", "128 kbps", "44100 Hz", ""}},
        // An MP3 of unknown length reports 0xFFFFFFFF samples; the text must not overflow.
        {"largest length",
         Entry(FORMAT_MP3, 0, 1, 128, 0xFFFFFFFFu, "/m/f.mp3"),
         {"f.mp3", "71582788:15", "128 kbps", "1 Hz", "Stereo"}},
    };
    for (const RowTextCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new list for each case, so that the inserted row is 0 each time.
        FileListModel list(test::FakeProbe);
        const int row = list.InsertEntryRow(c.entry);
        ASSERT_EQ(row, 0);
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(list.text(row, column), c.texts[column]);
        EXPECT_EQ(list.text(row, COLUMN_STATUS), "");
        // The model replaces a zero rate in the stored entry, not just in the text, so code that
        // divides by the rate of a listed entry is covered. With the rate taken as 1, the 125
        // samples of that case become "02:05".
        EXPECT_NE(list.entry(row).sampleRate, 0u);
    }
}

TEST(FileListModel, OneRowPerFileHoweverThePathIsSpelled) {
    test::ScopedFolder folder;
    const std::string song = folder.Write("a/x.ogg", kFakeAudio);
    int probes = 0;
    // Counts the calls that reach the probe, which tells a path recognised from the index apart
    // from one that was opened and then rejected.
    FileListModel list([&](const std::string& path) {
        ++probes;
        return test::FakeProbe(path);
    });

    EXPECT_EQ(list.ProbeFile(song), ProbeResult::Added);
    EXPECT_EQ(list.ProbeFile(folder.path() + "//a/./x.ogg"), ProbeResult::AlreadyListed);
    EXPECT_EQ(list.ProbeFile(folder.path() + "/a/../a/x.ogg"), ProbeResult::AlreadyListed);
    const std::string cwd = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back right after the check.
    // EXPECT rather than ASSERT matters here: a failed ASSERT would return before the restore.
    std::filesystem::current_path(folder.path());
    EXPECT_EQ(list.ProbeFile("a/x.ogg"), ProbeResult::AlreadyListed);
    std::filesystem::current_path(cwd);
    // Paths compare byte for byte, as the file system does: another case is another file.
    EXPECT_EQ(list.ProbeFile(folder.path() + "/a/X.OGG"), ProbeResult::Unreadable);

    EXPECT_EQ(list.rowCount(), 1);
    // The two probes are the first add and the X.OGG attempt. The three other spellings are
    // resolved to the listed path first.
    EXPECT_EQ(probes, 2) << "a listed path is not opened again";
    EXPECT_EQ(list.entry(0).sourcePath, song);
    EXPECT_EQ(list.InsertEntryRow(Entry(FORMAT_OGG, 2, 44100, 0, 0, song)), -1);
}

TEST(FileListModel, RemovingRowsKeepsThePathIndexTrue) {
    FileListModel list(test::FakeProbe);
    for (const char* name : {"/m/0.wav", "/m/1.wav", "/m/2.wav", "/m/3.wav", "/m/4.wav"})
        list.InsertEntryRow(Entry(FORMAT_WAV, 2, 44100, 1411, 0, name));

    // The numbers refer to rows as they stand before the call, in whatever order. The repeated 3
    // removes one row, and 99 and -1 are ignored, which leaves 1.wav, 2.wav and 4.wav.
    list.RemoveRows({3, 0, 3, 99, -1});
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.text(0, COLUMN_NAME), "1.wav");
    EXPECT_EQ(list.text(2, COLUMN_NAME), "4.wav");
    EXPECT_EQ(list.FindRow("/m/4.wav"), 2);
    EXPECT_EQ(list.FindRow("/m/3.wav"), -1);

    // Takes out 2.wav, so 4.wav moves from row 2 to row 1 and the index has to follow.
    list.RemoveRow(1);
    EXPECT_EQ(list.FindRow("/m/4.wav"), 1);
    // A removed file can be added again, as a new row at the end.
    EXPECT_EQ(list.InsertEntryRow(Entry(FORMAT_WAV, 2, 44100, 1411, 0, "/m/0.wav")), 2);

    list.RemoveAllRows();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.FindRow("/m/1.wav"), -1);
    // Row 0 shows that the index was emptied along with the rows; a stale path would make this
    // insert return -1.
    EXPECT_EQ(list.InsertEntryRow(Entry(FORMAT_WAV, 2, 44100, 1411, 0, "/m/1.wav")), 0);
}

TEST(FileListModel, BatchResultsAreWrittenIntoTheRow) {
    FileListModel list(test::FakeProbe);
    list.InsertEntryRow(Entry(FORMAT_OGG, 2, 44100, 128, 0, "/m/a.ogg"));
    list.SetStatus(0, "a.mp3");
    list.SetTargetPath(0, "/m/a.mp3");
    EXPECT_EQ(list.text(0, COLUMN_STATUS), "a.mp3");
    EXPECT_EQ(list.entry(0).targetPath, "/m/a.mp3");
    // The index stays keyed by the source path after a target path is set.
    EXPECT_EQ(list.FindRow("/m/a.ogg"), 0);
}

}  // namespace
}  // namespace sonalto
