/*
 * Checks how a loader turns paths, folders and dropped items into rows, progress calls, counts and
 * a failure message, using a fake probe instead of real decoders. The loader talks only to an
 * observer; the recorder below is one that also fills the list, so a test reads rows from the
 * list, progress from the recorder and the totals from the result. The recorder owns the cancel
 * flag handed to the loader, so a stop asked for inside a progress call reaches the run under way.
 * Each recorded run gets a new recorder, while a list may serve several runs to show what happens
 * to files already in it.
 */
#include "filelist/file_loader.h"

#include <gtest/gtest.h>

#include "filelist_test_support.h"

namespace sonalto {
namespace {

using test::kFakeAudio;

// Fills the list as the window would, records what the loader shows, and asks to stop once a
// given number of files has begun.
class RecordingLoad : public ListFiller {
  public:
    // The default of -1 never cancels: the position counts up from 0 once the range is set, so it
    // cannot equal -1.
    explicit RecordingLoad(FileListModel& list, int cancelAfterFiles = -1)
        : ListFiller(list), cancelAfter_(cancelAfterFiles) {}

    void Searching() override { texts.push_back(kSearchingFilesText); }
    void AddingFile(int index, int total) override {
        texts.push_back(AddingFileText(index, total));
    }
    void SetBarRange(int count) override {
        barRange = count;
        barPosition = 0;
    }
    void StepBar() override {
        // Compared after the increment, so a limit of 3 raises the flag on the third step.
        if (++barPosition == cancelAfter_) cancel.Request();
    }

    CancelFlag cancel;
    std::vector<std::string> texts;
    // Both start at -1, so a range of 0 set by the loader differs from no call at all.
    int barRange = -1;
    int barPosition = -1;

  private:
    int cancelAfter_;
};

// Loads into `list` with a loader of its own, as a window does for each run.
LoadResult Load(FileListModel& list, const std::vector<std::string>& paths) {
    RecordingLoad load(list);
    return FileLoader(list, load, load.cancel).LoadFiles(paths);
}

TEST(LoadFiles, ReportsAtMostTenFailedPaths) {
    test::ScopedFolder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 15; ++i)
        paths.push_back(folder.Write("bad" + std::to_string(i) + ".wav", "garbage"));
    // The good file sits between bad2 and bad3, so a success must neither end the run nor take a
    // place among the ten reported paths.
    paths.insert(paths.begin() + 3, folder.Write("good.ogg", kFakeAudio));

    FileListModel list(test::FakeProbe);
    const LoadResult result = Load(list, paths);

    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.failed, 15);
    std::string expected = "Failed to load the following files.\n\n";
    // The newline is part of the joined name, giving one path per line: bad0 to bad9, while bad10
    // to bad14 are covered by the single closing line.
    for (int i = 0; i < 10; ++i) expected += folder / ("bad" + std::to_string(i) + ".wav\n");
    expected += "<more files>...\n\nTo get help, please contact <support@sonalto.example.com>.";
    EXPECT_EQ(result.failureMessage, expected);
}

TEST(LoadFiles, EleventhFailureAddsTheMoreLineOnce) {
    FileListModel list(test::FakeProbe);
    // One path ten times over: repeated failures each count, otherwise the eleventh entry below
    // would be only the second failure.
    std::vector<std::string> ten(10, "/nonexistent/x.ogg");
    EXPECT_EQ(Load(list, ten).failureMessage.find("<more files>"), std::string::npos);
    ten.push_back("/nonexistent/y.ogg");
    EXPECT_NE(Load(list, ten).failureMessage.find("<more files>...\n"), std::string::npos);
}

TEST(LoadFiles, CancelStopsAfterTheCurrentFile) {
    test::ScopedFolder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 20; ++i) {
        paths.push_back(folder.Write(std::to_string(i) + ".mp3", kFakeAudio));
    }

    FileListModel list(test::FakeProbe);
    // The cancel comes while the third file loads: that file is finished, the rest are not.
    RecordingLoad progress(list, 3);
    const LoadResult result = FileLoader(list, progress, progress.cancel).LoadFiles(paths);

    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(list.rowCount(), 3);
    // The range stays at the full 20 after a cancel; only the position shows how far the run got.
    EXPECT_EQ(progress.barRange, 20);
    EXPECT_EQ(progress.barPosition, 3);
    EXPECT_EQ(progress.texts,
              (std::vector<std::string>{"Adding file 1 of 20...", "Adding file 2 of 20...",
                                        "Adding file 3 of 20..."}));
    // Files skipped by the cancel are not reported as failures.
    EXPECT_TRUE(result.failureMessage.empty());
}

TEST(LoadFiles, ACancelDuringTheLastFileIsNotACancel) {
    test::ScopedFolder folder;
    FileListModel list(test::FakeProbe);
    RecordingLoad progress(list, 1);
    const LoadResult result = FileLoader(list, progress, progress.cancel)
                                  .LoadFiles({folder.Write("only.wav", kFakeAudio)});
    // The flag was raised on the only file, but nothing was left to skip, so the run counts as
    // complete.
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(list.rowCount(), 1);
}

TEST(AddFolderContents, SearchesThenLoadsInFolderOrder) {
    test::ScopedFolder folder;
    folder.Write("a.wav", kFakeAudio);
    folder.Write("b.ogg", kFakeAudio);
    folder.Write("sub/c.mp3", kFakeAudio);
    folder.Write("sub/broken.ogg", "bad");

    FileListModel list(test::FakeProbe);
    RecordingLoad progress(list);
    const LoadResult result =
        FileLoader(list, progress, progress.cancel).AddFolderContents(folder.path());

    ASSERT_EQ(list.rowCount(), 3);
    // Not plain name order: b.ogg comes before a.wav, and the subfolder's file follows both.
    EXPECT_EQ(list.entry(0).sourcePath, folder / "b.ogg");
    EXPECT_EQ(list.entry(1).sourcePath, folder / "a.wav");
    EXPECT_EQ(list.entry(2).sourcePath, folder / "sub/c.mp3");
    EXPECT_EQ(progress.texts.front(), "Searching files...");
    // The total of 4 includes broken.ogg, as the probe refuses it only when its turn comes.
    EXPECT_EQ(progress.texts.back(), "Adding file 4 of 4...");
    EXPECT_EQ(result.failed, 1);
    EXPECT_NE(result.failureMessage.find(folder / "sub/broken.ogg\n"), std::string::npos);

    // The same folder again adds nothing and reports only what still fails.
    RecordingLoad second(list);
    // The extra slash must not make listed files look new.
    const LoadResult again =
        FileLoader(list, second, second.cancel).AddFolderContents(folder.path() + "/");
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(list.rowCount(), 3);
}

TEST(AddFolderContents, NoSupportedFilesAddsAndReportsNothing) {
    test::ScopedFolder folder;
    // This content loads under an audio extension, so it is the name that keeps the file out.
    folder.Write("notes.txt", kFakeAudio);
    FileListModel list(test::FakeProbe);
    RecordingLoad progress(list);
    const LoadResult result =
        FileLoader(list, progress, progress.cancel).AddFolderContents(folder.path());
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(result.failureMessage.empty());
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"Searching files..."}));
    EXPECT_EQ(progress.barRange, 0);
}

TEST(AddDroppedItems, AFolderAndAFileInsideItGiveOneRow) {
    test::ScopedFolder folder;
    const std::string song = folder.Write("album/song.ogg", kFakeAudio);
    FileListModel list(test::FakeProbe);
    RecordingLoad load(list);
    const LoadResult result =
        FileLoader(list, load, load.cancel).AddDroppedItems({folder / "album", song});
    EXPECT_EQ(result.added, 1);
    // The second sight of the song is skipped silently, not counted as a failure.
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(list.rowCount(), 1);
}

TEST(FileLoader, HandsRowsToTheObserverAndLeavesTheListAlone) {
    // The way a window loads on a worker: the list is read once, when the loader is made.
    test::ScopedFolder folder;
    FileListModel list(test::FakeProbe);
    list.ProbeFile(folder.Write("listed.ogg", kFakeAudio));
    struct Collected : LoadObserver {
        void Searching() override {}
        void AddingFile(int, int) override {}
        void SetBarRange(int) override {}
        void StepBar() override {}
        void FileLoaded(FileEntry entry) override { paths.push_back(entry.sourcePath); }
        std::vector<std::string> paths;
    } collected;
    CancelFlag cancel;
    // Must come after listed.ogg has its row, or that file would be loaded again.
    FileLoader loader(list, collected, cancel);
    const LoadResult result = loader.LoadFiles(
        {folder / "listed.ogg", folder.Write("new.mp3", kFakeAudio), folder / "new.mp3"});
    EXPECT_EQ(result.added, 1);
    // new.mp3 is passed twice but handed over once, although the list never receives it: the
    // loader itself remembers what it has loaded.
    EXPECT_EQ(collected.paths, std::vector<std::string>{folder / "new.mp3"});
    EXPECT_EQ(list.rowCount(), 1);
}

}  // namespace
}  // namespace sonalto
