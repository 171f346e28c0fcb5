#include "convert/batch.h"

#include <gtest/gtest.h>

#include "base/file_queries.h"
#include "convert/status_text.h"
#include "test_doubles.h"

namespace sonalto {
namespace {

using test::ReadFile;
using test::RecordingObserver;
using test::ScopedFolder;
using test::WriteFile;

const std::string kSkipText = std::string("Skipped. Please use Corvanta (") + kSiblingHomePage +
                              ") to convert between WAV and MP3.";

// Routes that stand in for the codecs: each call is recorded, and what it does to the target and
// the cancel flag is chosen per source file name.
struct FakeRoutes {
    std::vector<std::string> calls;
    std::map<std::string, std::string> output;  // source name -> bytes; "" writes an empty file
    std::map<std::string, bool> results;        // source name -> result (default true)
    std::set<std::string> cancelDuring;         // source names during which the user cancels
    std::set<std::string> cancelAfter;          // ... and while they complete
    // Not owned; it has to point at the flag given to RunBatch before a cancelling route runs.
    CancelFlag* cancel = nullptr;

    Router Table() {
        return Router::Uniform([this](const AppSettings&, const std::string& source,
                                      const std::string& target, FileMonitor& monitor) {
            const std::string name = FileNameOf(source);
            calls.push_back(name + "->" + FileNameOf(target));
            monitor.Progress(10, 20);
            if (cancelDuring.count(name)) {
                cancel->Request();
                return !monitor.cancelled();
            }
            const auto bytes = output.find(name);
            WriteFile(target, bytes == output.end() ? "converted" : bytes->second);
            if (cancelAfter.count(name)) cancel->Request();
            const auto result = results.find(name);
            return result == results.end() || result->second;
        });
    }
};

class BatchTest : public ::testing::Test {
  protected:
    BatchTest() { routes.cancel = &cancel; }

    void Add(const std::string& name, FormatCode format) {
        const std::string path = folder / name;
        WriteFile(path, "source");
        files.push_back(BatchFile{static_cast<int32_t>(files.size()), path, format, 0, {}, {}});
    }
    std::vector<FileResult> Run(FormatCode target) {
        return RunBatch(settings, files, target, observer, cancel, routes.Table());
    }

    ScopedFolder folder;
    AppSettings settings;
    std::vector<BatchFile> files;
    RecordingObserver observer;
    CancelFlag cancel;
    FakeRoutes routes;
};

TEST_F(BatchTest, EmptyListAndEmptySelectionStartNothing) {
    // The probe makes up an entry for any path, so the names listed below need not exist on disk.
    FileListModel list([](const std::string& path) {
        FileEntry entry;
        entry.sourcePath = path;
        entry.format = FORMAT_OGG;
        entry.totalSamples = 44100;
        return std::optional<FileEntry>(entry);
    });
    EXPECT_EQ(FilesOfAllRows(list).start, BatchStart::EmptyList);
    EXPECT_STREQ(BatchStartMessage(BatchStart::EmptyList), "There aren't files in list.");
    list.ProbeFile("/music/a.ogg");
    list.ProbeFile("/music/b.ogg");
    EXPECT_EQ(FilesOfSelectedRows(list, {}).start, BatchStart::NoSelection);
    EXPECT_STREQ(BatchStartMessage(BatchStart::NoSelection), "You should select a file at least.");

    const BatchFiles all = FilesOfAllRows(list);
    ASSERT_EQ(all.start, BatchStart::Started);
    ASSERT_EQ(all.files.size(), 2u);
    EXPECT_EQ(all.files[1].row, 1);
    EXPECT_EQ(all.files[1].sourcePath, "/music/b.ogg");
    EXPECT_EQ(all.files[1].format, FORMAT_OGG);
    EXPECT_EQ(all.files[1].totalSamples, 44100u);
    const BatchFiles selected = FilesOfSelectedRows(list, {1});
    ASSERT_EQ(selected.files.size(), 1u);
    // The row stays the file's index in the list, 1, although it is the first in this batch;
    // results and statuses are addressed by it.
    EXPECT_EQ(selected.files[0].row, 1);
}

TEST_F(BatchTest, SelectionToWavSkipsTheWavAndConvertsTheOgg) {
    Add("first.wav", FORMAT_WAV);
    Add("second.ogg", FORMAT_OGG);
    const auto results = Run(FORMAT_WAV);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].outcome, FileOutcome::PairSkipped);
    EXPECT_EQ(observer.statuses[0], kSkipText);
    EXPECT_EQ(results[1].outcome, FileOutcome::Converted);
    EXPECT_EQ(results[1].targetPath, folder / "second.wav");
    EXPECT_EQ(observer.statuses[1], "second.wav");
    EXPECT_EQ(routes.calls, std::vector<std::string>{"second.ogg->second.wav"});
    // A file that was not converted has no target path, so nothing can later be shown for it.
    EXPECT_EQ(results[0].targetPath, "");
}

TEST_F(BatchTest, SkipsAndRoutesByPair) {
    struct Case {
        FormatCode source;
        FormatCode target;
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
        const std::string source = sub / "song.src";
        WriteFile(source, "source");
        settings.ConvertAllPairs = c.allPairs;
        routes.calls.clear();
        const auto results = RunBatch(settings, {BatchFile{0, source, c.source, 0, {}, {}}},
                                      c.target, observer, cancel, routes.Table());
        EXPECT_EQ(routes.calls.size(), c.converts ? 1u : 0u);
        EXPECT_EQ(results.at(0).outcome,
                  c.converts ? FileOutcome::Converted : FileOutcome::PairSkipped);
    }
}

TEST_F(BatchTest, ThePathPolicyRunsBeforeTheRouteIsPicked) {
    Add("x.wav", FORMAT_WAV);
    WriteFile(folder / "x.mp3", "existing");
    settings.TargetExistsOpt = TARGET_EXISTS_SKIP;
    // WAV to MP3 would be refused as a pair as well, so this outcome shows that the existing
    // target is noticed first.
    EXPECT_EQ(Run(FORMAT_MP3).at(0).outcome, FileOutcome::TargetExistsSkipped);
    EXPECT_EQ(observer.statuses[0], "Target exists and skipped");

    // Mirrored folders are created even for a pair without a route.
    settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    // TARGET_EXISTS_SKIP is still set, but the new folder holds no x.mp3, so the file now gets as
    // far as the pair check.
    settings.DestSpecifiedFolder = folder / "out";
    settings.CreateDirs = 1;
    EXPECT_EQ(Run(FORMAT_MP3).at(0).outcome, FileOutcome::PairSkipped);
    // The source's absolute folder is rebuilt below the output folder. substr(1) drops its leading
    // slash, so /tmp/x becomes out/tmp/x.
    EXPECT_TRUE(IsFolder(folder / "out/" + folder.path().substr(1)));
}

TEST_F(BatchTest, CancelDuringTheThirdOfFiveFiles) {
    for (int i = 1; i <= 5; ++i) Add("f" + std::to_string(i) + ".ogg", FORMAT_OGG);
    routes.cancelDuring = {"f3.ogg"};
    const auto results = Run(FORMAT_WAV);
    // The file in hand gets a result and the status "Cancelled"; the fourth and fifth get neither,
    // so there can be fewer results than files.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(observer.statuses[0], "f1.wav");
    EXPECT_EQ(observer.statuses[1], "f2.wav");
    EXPECT_EQ(observer.statuses[2], "Cancelled");
    EXPECT_EQ(results[2].targetPath, "");
    EXPECT_EQ(observer.statuses.count(3), 0u);
    EXPECT_EQ(observer.statuses.count(4), 0u);
    EXPECT_EQ(routes.calls.size(), 3u);
}

TEST_F(BatchTest, CancelWhileAFileCompletesKeepsItsName) {
    Add("a.ogg", FORMAT_OGG);
    Add("b.ogg", FORMAT_OGG);
    routes.cancelAfter = {"a.ogg"};
    const auto results = Run(FORMAT_OGG);
    ASSERT_EQ(results.size(), 1u);
    // Ogg to Ogg beside the source: a.ogg is the source itself, so the target becomes a_1.ogg. The
    // finished file keeps that name although the flag was already set when its route returned.
    EXPECT_EQ(observer.statuses[0], "a_1.ogg");
    EXPECT_EQ(observer.statuses.count(1), 0u);
    EXPECT_EQ(routes.calls.size(), 1u);
}

TEST_F(BatchTest, ACancelBeforeAFileIsReachedShowsOnTheFileInHand) {
    // A refused file in hand when the user cancels shows the cancel, not its refusal.
    Add("a.wav", FORMAT_WAV);
    Add("b.ogg", FORMAT_OGG);
    cancel.Request();
    // By default a.wav to MP3 would end as PairSkipped. The cancel wins over that, and b.ogg gets
    // no result at all.
    const auto results = Run(FORMAT_MP3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, FileOutcome::Cancelled);
    EXPECT_TRUE(routes.calls.empty());
}

// Planning creates the target folders; a batch cancelled before it starts creates none of them.
TEST_F(BatchTest, ACancelBeforePlanningCreatesNoTargetFolder) {
    // The sources lie in three folders, so with CreateDirs planning even one of them would make a
    // folder below "out".
    for (const char* name : {"a/1.ogg", "b/2.ogg", "c/3.ogg"}) Add(name, FORMAT_OGG);
    settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    settings.DestSpecifiedFolder = folder / "out";
    settings.CreateDirs = 1;
    cancel.Request();
    const auto results = Run(FORMAT_WAV);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, FileOutcome::Cancelled);
    EXPECT_FALSE(IsFolder(folder / "out"));
    EXPECT_TRUE(routes.calls.empty());
}

TEST_F(BatchTest, EventsInOrderWithProgressAsNumbers) {
    Add("only.wav", FORMAT_WAV);
    Run(FORMAT_OGG);
    // The fake route's Progress(10, 20) arrives as row 0 and the number 10, and the finished event
    // carries the same text as the status.
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{"begun 0", "progress 0 10", "finished 0 only.ogg"}));
}

TEST_F(BatchTest, SuccessWithoutAFileOrWithAnEmptyOneIsAFailure) {
    Add("empty.ogg", FORMAT_OGG);
    Add("failed.ogg", FORMAT_OGG);
    Add("good.ogg", FORMAT_OGG);
    // No format has this value, so the file fails without a route being called, which leaves three
    // calls for four files.
    Add("odd.ogg", static_cast<FormatCode>(1234));
    routes.output["empty.ogg"] = "";
    // This route still writes its target; the returned false alone makes the file a failure.
    routes.results["failed.ogg"] = false;
    const auto results = Run(FORMAT_MP3);
    EXPECT_EQ(observer.statuses[0], "Conversion Failure");
    EXPECT_EQ(observer.statuses[1], "Conversion Failure");
    EXPECT_EQ(observer.statuses[2], "good.mp3");
    EXPECT_EQ(observer.statuses[3], "Conversion Failure");  // unknown source format: no route
    EXPECT_EQ(results[0].targetPath, "");
    EXPECT_TRUE(FileExists(folder / "empty.mp3"));  // left in place
    EXPECT_EQ(routes.calls.size(), 3u);
}

TEST_F(BatchTest, SameStemSourcesGetDistinctTargetsUnderEveryOption) {
    struct Case {
        int32_t option;
        std::vector<std::string> statuses;
    };
    const Case cases[] = {
        {TARGET_EXISTS_RENAME, {"song.wav", "song_1.wav", kSkipText}},
        {TARGET_EXISTS_OVERWRITE, {"song.wav", "song_1.wav", kSkipText}},
        // A file that will not convert finds the earlier target as its turn would.
        {TARGET_EXISTS_SKIP, {"song.wav", "song_1.wav", "Target exists and skipped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        ScopedFolder sub;
        std::vector<BatchFile> batch;
        for (const char* name : {"song.ogg", "song.OGG", "song.mp3"}) {
            WriteFile(sub / name, "source");
            batch.push_back(BatchFile{static_cast<int32_t>(batch.size()),
                                      sub / name,
                                      ExtensionOf(name) == ".mp3" ? FORMAT_MP3 : FORMAT_OGG,
                                      0,
                                      {},
                                      {}});
        }
        settings.TargetExistsOpt = c.option;
        observer.statuses.clear();
        RunBatch(settings, batch, FORMAT_WAV, observer, cancel, routes.Table());
        for (int row = 0; row < 3; ++row) EXPECT_EQ(observer.statuses[row], c.statuses[row]);
    }
}

TEST_F(BatchTest, ResultsGoIntoTheListAndTheFirstTargetIsShown) {
    FileListModel list([](const std::string& path) {
        FileEntry entry;
        entry.sourcePath = path;
        entry.format = FORMAT_OGG;
        return std::optional<FileEntry>(entry);
    });
    list.ProbeFile(folder / "a.ogg");
    list.ProbeFile(folder / "b.ogg");
    // Stands for the target of an earlier batch: a failed result has to erase it, or the row would
    // still point at a file this batch did not make.
    list.SetTargetPath(0, folder / "stale.wav");
    ApplyResult(list, 0, FileResult{FileOutcome::Failed, {}, {}});
    ApplyResult(list, 1, FileResult{FileOutcome::Converted, folder / "b.wav", {}});
    EXPECT_EQ(list.entry(0).targetPath, "");
    EXPECT_EQ(list.entry(1).targetPath, folder / "b.wav");
    // The status column shows only the file name, while targetPath keeps the whole path.
    EXPECT_EQ(list.text(1, COLUMN_STATUS), "b.wav");

    // The walk passes over empty paths, missing files and folders.
    WriteFile(folder / "old-b.wav", "earlier batch");
    EXPECT_EQ(FirstTargetToShow({"", folder / "missing.wav", folder.path(), folder / "old-b.wav"}),
              folder / "old-b.wav");
    // With no existing file among the paths the answer is nullopt, and a caller has to handle
    // that.
    EXPECT_EQ(FirstTargetToShow({"", folder / "missing.wav"}), std::nullopt);
}

}  // namespace
}  // namespace sonalto
