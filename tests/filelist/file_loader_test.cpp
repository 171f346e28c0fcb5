#include "filelist/file_loader.h"

#include <gtest/gtest.h>

#include "filelist_test_support.h"

namespace sonalto {
namespace {

using test::kFakeAudio;

// Records what the loader shows, and asks to stop after a given number of message pumps.
class RecordingProgress : public AddProgress {
  public:
    explicit RecordingProgress(int cancelAfterPumps = -1) : cancelAfter_(cancelAfterPumps) {}

    void SetText(const std::string& text) override { texts.push_back(text); }
    void SetBarRange(int count) override {
        barRange = count;
        barPosition = 0;
    }
    void StepBar() override { ++barPosition; }
    void DispatchPendingMessages() override { ++pumps; }
    bool cancelled() const override { return cancelAfter_ >= 0 && pumps >= cancelAfter_; }

    std::vector<std::string> texts;
    int barRange = -1;
    int barPosition = -1;
    int pumps = 0;

  private:
    int cancelAfter_;
};

TEST(LoadFiles, ReportsAtMostTenFailedPaths) {
    test::ScopedFolder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 15; ++i)
        paths.push_back(folder.Write("bad" + std::to_string(i) + ".wav", "garbage"));
    paths.insert(paths.begin() + 3, folder.Write("good.ogg", kFakeAudio));

    FileListModel list(test::FakeProbe);
    const LoadResult result = LoadFiles(list, paths, nullptr);

    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.failed, 15);
    std::string expected = "Failed to load the following files.\n\n";
    for (int i = 0; i < 10; ++i) expected += folder / ("bad" + std::to_string(i) + ".wav\n");
    expected += "<more files>...\n\nTo get help, please contact <support@sonalto.app>.";
    EXPECT_EQ(result.failureMessage, expected);
}

TEST(LoadFiles, EleventhFailureAddsTheMoreLineOnce) {
    FileListModel list(test::FakeProbe);
    std::vector<std::string> ten(10, "/nonexistent/x.ogg");
    EXPECT_EQ(LoadFiles(list, ten, nullptr).failureMessage.find("<more files>"), std::string::npos);
    ten.push_back("/nonexistent/y.ogg");
    EXPECT_NE(LoadFiles(list, ten, nullptr).failureMessage.find("<more files>...\n"),
              std::string::npos);
}

TEST(LoadFiles, CancelStopsAfterTheCurrentFile) {
    test::ScopedFolder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 20; ++i) {
        paths.push_back(folder.Write(std::to_string(i) + ".mp3", kFakeAudio));
    }

    FileListModel list(test::FakeProbe);
    // One pump after the bar is set up, then one per file: the fourth pump ends the third file.
    RecordingProgress progress(4);
    const LoadResult result = LoadFiles(list, paths, &progress);

    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_EQ(progress.barRange, 20);
    EXPECT_EQ(progress.barPosition, 3);
    EXPECT_EQ(progress.texts,
              (std::vector<std::string>{"Adding file 1 of 20...", "Adding file 2 of 20...",
                                        "Adding file 3 of 20..."}));
    EXPECT_TRUE(result.failureMessage.empty());
}

TEST(LoadFiles, ACancelDuringTheLastFileIsNotACancel) {
    test::ScopedFolder folder;
    FileListModel list(test::FakeProbe);
    RecordingProgress progress(2);
    const LoadResult result = LoadFiles(list, {folder.Write("only.wav", kFakeAudio)}, &progress);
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
    RecordingProgress progress;
    const LoadResult result = AddFolderContents(list, folder.path(), &progress);

    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.entry(0).sourcePath, folder / "b.ogg");
    EXPECT_EQ(list.entry(1).sourcePath, folder / "a.wav");
    EXPECT_EQ(list.entry(2).sourcePath, folder / "sub/c.mp3");
    EXPECT_EQ(progress.texts.front(), "Searching files...");
    EXPECT_EQ(progress.texts.back(), "Adding file 4 of 4...");
    EXPECT_EQ(result.failed, 1);
    EXPECT_NE(result.failureMessage.find(folder / "sub/broken.ogg\n"), std::string::npos);

    // The same folder again adds nothing and reports only what still fails.
    const LoadResult again = AddFolderContents(list, folder.path() + "/", nullptr);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(list.rowCount(), 3);
}

TEST(AddFolderContents, NoSupportedFilesAddsAndReportsNothing) {
    test::ScopedFolder folder;
    folder.Write("notes.txt", kFakeAudio);
    FileListModel list(test::FakeProbe);
    RecordingProgress progress;
    const LoadResult result = AddFolderContents(list, folder.path(), &progress);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(result.failureMessage.empty());
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"Searching files..."}));
    EXPECT_EQ(progress.barRange, 0);
}

TEST(AddDroppedItems, AFolderAndAFileInsideItGiveOneRow) {
    test::ScopedFolder folder;
    const std::string song = folder.Write("album/song.ogg", kFakeAudio);
    FileListModel list(test::FakeProbe);
    const LoadResult result = AddDroppedItems(list, {folder / "album", song}, nullptr);
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(list.rowCount(), 1);
}

}  // namespace
}  // namespace sonalto
