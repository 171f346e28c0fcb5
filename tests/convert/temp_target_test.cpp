#include "convert/temp_target.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "convert/pcm_sink.h"
#include "support/scratch_files.h"

namespace sonalto {
namespace {

using test::ListFiles;
using test::ReadFile;
using test::ScopedFolder;

struct SinkCase {
    const char* name;
    FormatCode format;
    const char* target;
};

const SinkCase kSinks[] = {
    {"wav", FORMAT_WAV, "t.wav"},
    {"ogg", FORMAT_OGG, "t.ogg"},
    {"mp3", FORMAT_MP3, "t.mp3"},
};

class TempTargetSwapTest : public testing::TestWithParam<SinkCase> {};

// Someone who can write to the target's folder replaces the temporary name with a link to a
// file of theirs after the temporary file was created and before the writer starts: the writer
// still writes the file it was given, the linked file keeps its bytes, and the link is not
// moved onto the target.
TEST_P(TempTargetSwapTest, NameSwappedForLinkRedirectsNothing) {
    ScopedFolder folder;
    const std::string outside = folder.Write("elsewhere/precious.txt", "keep me");
    const std::string target = folder / GetParam().target;

    TempTarget temp;
    ASSERT_TRUE(temp.Create(target));
    ASSERT_EQ(::unlink(temp.path().c_str()), 0);
    ASSERT_EQ(::symlink(outside.c_str(), temp.path().c_str()), 0);

    const SinkSource source{AudioFormat{2, 44100, 16}, FORMAT_WAV, "/music/song.wav", {}};
    Reason failure;
    std::unique_ptr<PcmSink> sink =
        OpenSink(GetParam().format, AppSettings{}, source, temp.DuplicateDescriptor(), failure);
    ASSERT_TRUE(sink) << failure;
    const std::vector<int16_t> left(4096, 1000);
    const std::vector<int16_t> right(4096, -1000);
    ASSERT_TRUE(sink->Write(left.data(), right.data(), 4096));
    ASSERT_TRUE(sink->Finish()) << sink->WriteFailure();

    EXPECT_EQ(ReadFile(outside), "keep me");
    EXPECT_FALSE(temp.Commit("/music/song.wav", true));
    EXPECT_EQ(::access(target.c_str(), F_OK), -1);
    temp.Discard();
    EXPECT_EQ(ReadFile(outside), "keep me");
    EXPECT_EQ(ListFiles(folder.path()), std::vector<std::string>{"elsewhere/precious.txt"});
}

INSTANTIATE_TEST_SUITE_P(Sinks, TempTargetSwapTest, testing::ValuesIn(kSinks),
                         [](const auto& test) { return std::string(test.param.name); });

// Without interference the written file, flushed through the descriptor it was written with,
// becomes the target.
TEST(TempTargetTest, CommitMovesTheWrittenFileOntoTheTarget) {
    ScopedFolder folder;
    const std::string target = folder / "t.wav";
    TempTarget temp;
    ASSERT_TRUE(temp.Create(target));
    const int descriptor = temp.DuplicateDescriptor();
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::write(descriptor, "data", 4), 4);
    ::close(descriptor);
    ASSERT_TRUE(temp.Commit(folder / "source.ogg", false));
    EXPECT_EQ(ReadFile(target), "data");
    EXPECT_EQ(ListFiles(folder.path()), std::vector<std::string>{"t.wav"});
}

}  // namespace
}  // namespace sonalto

namespace sonalto {
namespace {

// Sets a file's times an hour back, as a file left by a run killed an hour ago has them.
void AgeByAnHour(const std::string& path) {
    const struct timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A later run removes the temporary files nobody holds (a killed run's), and leaves those that
// another run is writing (locked), those just created, and every other hidden file.
TEST(TempTargetTest, RemovesOnlyTheStaleTemporaryFiles) {
    ScopedFolder folder;
    const std::string stale = folder.Write(".song.ogg.a1B2c3", "killed while written");
    const std::string fresh = folder.Write(".song.mp3.d4E5f6", "just created");
    const std::string other = folder.Write(".notes.txt.g7H8i9", "not ours");
    const std::string named = folder.Write(".song.wav", "no unique suffix");
    TempTarget held;
    ASSERT_TRUE(held.Create(folder / "held.wav"));
    for (const std::string& path : {stale, other, named, held.path()}) AgeByAnHour(path);

    EXPECT_EQ(TempTarget::RemoveStale(folder.path()), 1);
    std::vector<std::string> expected{".notes.txt.g7H8i9", ".song.mp3.d4E5f6", ".song.wav",
                                      held.path().substr(folder.path().size() + 1)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ListFiles(folder.path()), expected);
}

}  // namespace
}  // namespace sonalto
