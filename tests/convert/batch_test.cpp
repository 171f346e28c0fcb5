#include "convert/batch.h"

#include <gtest/gtest.h>

#include "convert/batch_status.h"
#include "base/file_queries.h"
#include "test_doubles.h"

namespace sonalto {
namespace {

using test::FakeList;
using test::ReadFile;
using test::RecordingFileManager;
using test::RecordingProgress;
using test::ScopedFolder;
using test::WriteFile;

// Routes that stand in for the codecs: each call is recorded, and what it does to the target
// and the progress display is chosen per source file name.
struct FakeRoutes {
    std::vector<std::string> calls;
    std::map<std::string, std::string> output;  // source name -> bytes; "" writes an empty file
    std::map<std::string, int> results;         // source name -> result (default 1)
    std::set<std::string> cancelDuring;         // source names during which the user cancels

    RouteTable Table() {
        RouteFunction route = [this](const AppSettings&, const std::string& source,
                                     const std::string& target, IConvertProgress& progress) {
            const std::string name = FileNameOf(source);
            calls.push_back(name + "->" + FileNameOf(target));
            if (cancelDuring.count(name)) {
                static_cast<RecordingProgress&>(progress).isCancelled = true;
                return 0;
            }
            const auto bytes = output.find(name);
            WriteFile(target, bytes == output.end() ? "converted" : bytes->second);
            const auto result = results.find(name);
            return result == results.end() ? 1 : result->second;
        };
        return RouteTable{route, route, route, route, route, route, route, route, route};
    }
};

class BatchTest : public ::testing::Test {
  protected:
    std::string Add(const std::string& name, int32_t format) {
        const std::string path = folder / name;
        WriteFile(path, "source");
        list.Add(path, format);
        return path;
    }
    BatchStart All(int32_t target) {
        return ConvertAll(settings, static_cast<FormatCode>(target), list, progress, files, routes.Table());
    }

    ScopedFolder folder;
    AppSettings settings;
    FakeList list;
    RecordingProgress progress;
    RecordingFileManager files;
    FakeRoutes routes;
};

TEST_F(BatchTest, EmptyListAndEmptySelectionStartNothing) {
    EXPECT_EQ(All(FORMAT_OGG), BatchStart::EmptyList);
    EXPECT_STREQ(BatchStartMessage(BatchStart::EmptyList), "There aren't files in list.");
    Add("a.ogg", FORMAT_OGG);
    EXPECT_EQ(ConvertSelected(settings, FORMAT_OGG, list, progress, files, routes.Table()),
              BatchStart::NoSelection);
    EXPECT_STREQ(BatchStartMessage(BatchStart::NoSelection), "You should select a file at least.");
    EXPECT_EQ(progress.shown, 0);
    EXPECT_EQ(list.begun, 0);
    EXPECT_TRUE(routes.calls.empty());
}

TEST_F(BatchTest, SelectionToWavSkipsTheWavAndConvertsTheOgg) {
    Add("first.wav", FORMAT_WAV);
    Add("ignored.ogg", FORMAT_OGG);
    Add("second.ogg", FORMAT_OGG);
    list.selected = {0, 2};
    EXPECT_EQ(ConvertSelected(settings, FORMAT_WAV, list, progress, files, routes.Table()),
              BatchStart::Started);
    EXPECT_EQ(list.statuses[0], SkippedStatus());
    EXPECT_EQ(SkippedStatus(), std::string("Skipped. Please use Corvanta (") + kCorvantaHomePage +
                                   ") to convert between WAV and MP3.");
    EXPECT_EQ(list.statuses[2], "second.wav");
    EXPECT_EQ(list.statuses.count(1), 0u);
    EXPECT_EQ(routes.calls, std::vector<std::string>{"second.ogg->second.wav"});
    EXPECT_EQ(list.entries[0].targetPath, "");
    EXPECT_EQ(list.entries[2].targetPath, folder / "second.wav");
    EXPECT_EQ(files.shown, std::vector<std::string>{folder / "second.wav"});
}

TEST_F(BatchTest, SkipTextsAndRefusalsByPair) {
    struct Case {
        int32_t source;
        int32_t target;
        int32_t allPairs;
        bool converts;
    };
    const Case cases[] = {
        {FORMAT_WAV, FORMAT_MP3, 0, false}, {FORMAT_MP3, FORMAT_MP3, 0, false},
        {FORMAT_WAV, FORMAT_WAV, 0, false}, {FORMAT_MP3, FORMAT_WAV, 0, false},
        {FORMAT_WAV, FORMAT_MP3, 1, true},  {FORMAT_MP3, FORMAT_MP3, 1, true},
        {FORMAT_WAV, FORMAT_WAV, 1, true},  {FORMAT_MP3, FORMAT_WAV, 1, true},
        {FORMAT_WAV, FORMAT_OGG, 0, true},  {FORMAT_MP3, FORMAT_OGG, 0, true},
        {FORMAT_OGG, FORMAT_MP3, 0, true},  {FORMAT_OGG, FORMAT_WAV, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + "->" + std::to_string(c.target) + " all pairs " +
                     std::to_string(c.allPairs));
        ScopedFolder sub;
        FakeList rows;
        const std::string source = sub / "song.src";
        WriteFile(source, "source");
        rows.Add(source, c.source);
        settings.ConvertAllPairs = c.allPairs;
        settings.TargetExistsOpt = 11;
        routes.calls.clear();
        ConvertAll(settings, static_cast<FormatCode>(c.target), rows, progress, files, routes.Table());
        EXPECT_EQ(routes.calls.size(), c.converts ? 1u : 0u);
        EXPECT_EQ(rows.statuses[0],
                  c.converts ? FileNameOf(rows.entries[0].targetPath) : SkippedStatus());
    }
}

TEST_F(BatchTest, AllMp3ToMp3IsSkippedAndOpensNoFileManager) {
    Add("a.mp3", FORMAT_MP3);
    Add("b.mp3", FORMAT_MP3);
    list.entries[1].targetPath = folder / "stale.mp3";
    All(FORMAT_MP3);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(list.statuses[row], SkippedStatus());
        EXPECT_EQ(list.entries[row].targetPath, "");
    }
    EXPECT_TRUE(files.shown.empty());
}

TEST_F(BatchTest, ThePathPolicyRunsBeforeTheRouteIsPicked) {
    Add("x.wav", FORMAT_WAV);
    WriteFile(folder / "x.mp3", "existing");
    settings.TargetExistsOpt = 33;
    All(FORMAT_MP3);
    EXPECT_EQ(list.statuses[0], "Target exists and skipped");
    EXPECT_EQ(list.entries[0].targetPath, "");

    // Mirrored folders are created even for a pair without a route.
    settings.DestOutputFolderOpt = 399;
    settings.DestSpecifiedFolder = folder / "out";
    settings.CreateDirs = 1;
    All(FORMAT_MP3);
    EXPECT_EQ(list.statuses[0], SkippedStatus());
    EXPECT_TRUE(IsFolder(folder / "out/" + folder.path().substr(1)));
}

TEST_F(BatchTest, CancelDuringTheThirdOfFiveFiles) {
    for (int i = 1; i <= 5; ++i) Add("f" + std::to_string(i) + ".ogg", FORMAT_OGG);
    list.statuses[3] = "earlier 4";
    list.entries[3].targetPath = folder / "earlier4.wav";
    routes.cancelDuring = {"f3.ogg"};
    All(FORMAT_WAV);
    EXPECT_EQ(list.statuses[0], "f1.wav");
    EXPECT_EQ(list.statuses[1], "f2.wav");
    EXPECT_EQ(list.statuses[2], "Cancelled");
    EXPECT_EQ(list.statuses[3], "earlier 4");
    EXPECT_EQ(list.statuses.count(4), 0u);
    EXPECT_EQ(list.entries[2].targetPath, "");
    EXPECT_EQ(routes.calls.size(), 3u);
    EXPECT_EQ(progress.closed, 1);
    EXPECT_EQ(list.ended, 1);
    EXPECT_EQ(progress.batchTexts.back(), "Converting 3 of 5 file(s) to WAV...");
    // The first target of the batch is shown.
    EXPECT_EQ(files.shown, std::vector<std::string>{folder / "f1.wav"});
}

TEST_F(BatchTest, CancelWhileAFileCompletesKeepsItsName) {
    Add("a.ogg", FORMAT_OGG);
    Add("b.ogg", FORMAT_OGG);
    progress.cancelAtDispatch = 2;  // the dispatch after the first file's success
    All(FORMAT_OGG);
    EXPECT_EQ(list.statuses[0], "a_1.ogg");
    EXPECT_EQ(list.statuses.count(1), 0u);
    EXPECT_EQ(routes.calls.size(), 1u);
}

TEST_F(BatchTest, BatchOfOneShowsOneOfOneAndAFullLowerBar) {
    Add("only.wav", FORMAT_WAV);
    All(FORMAT_OGG);
    EXPECT_EQ(progress.batchTexts, std::vector<std::string>{"Converting 1 of 1 file(s) to OGG..."});
    EXPECT_EQ(progress.batchLow, 0);
    EXPECT_EQ(progress.batchHigh, 1);
    EXPECT_EQ(progress.batchPos, 1);
    EXPECT_EQ(progress.fileTexts.front(), "Converting only.wav...0%");
    EXPECT_EQ(progress.shown, 1);
    EXPECT_EQ(list.visible, std::vector<int32_t>{0});
    EXPECT_EQ(list.statusLog, (std::vector<std::string>{"0:Converting...", "0:only.ogg"}));
}

TEST_F(BatchTest, SuccessWithoutAFileOrWithAnEmptyOneIsAFailure) {
    Add("empty.ogg", FORMAT_OGG);
    Add("failed.ogg", FORMAT_OGG);
    Add("good.ogg", FORMAT_OGG);
    Add("odd.ogg", 1234);
    routes.output["empty.ogg"] = "";
    routes.results["failed.ogg"] = 0;
    settings.BrowseOutputFolder = 1;
    All(FORMAT_MP3);
    EXPECT_EQ(list.statuses[0], "Conversion Failure");
    EXPECT_EQ(list.statuses[1], "Conversion Failure");
    EXPECT_EQ(list.statuses[2], "good.mp3");
    EXPECT_EQ(list.statuses[3], "Conversion Failure");  // unknown source format: no route
    EXPECT_EQ(list.entries[0].targetPath, "");
    EXPECT_TRUE(FileExists(folder / "empty.mp3"));  // left in place
    EXPECT_EQ(files.shown, std::vector<std::string>{folder / "good.mp3"});
}

TEST_F(BatchTest, FileManagerShowsAnEarlierTargetOfARowNotReached) {
    Add("a.ogg", FORMAT_OGG);
    Add("b.ogg", FORMAT_OGG);
    WriteFile(folder / "old-b.wav", "earlier batch");
    list.entries[1].targetPath = folder / "old-b.wav";
    routes.cancelDuring = {"a.ogg"};
    All(FORMAT_WAV);
    EXPECT_EQ(list.statuses[0], "Cancelled");
    EXPECT_EQ(files.shown, std::vector<std::string>{folder / "old-b.wav"});

    files.shown.clear();
    settings.BrowseOutputFolder = 0;
    progress.isCancelled = false;
    routes.cancelDuring.clear();
    All(FORMAT_WAV);
    EXPECT_TRUE(files.shown.empty());
}

}  // namespace
}  // namespace sonalto
