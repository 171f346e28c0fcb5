/*
 * Makes conversions fail or stop and checks the reason reported and what is left on disk. Some
 * tests call a route directly, where 0 means no target was made and a RecordingMonitor gathers the
 * failures; the others go through RunBatch and read the FileResult and the observer's statuses.
 * Work happens in a ScopedFolder, whose listing afterwards shows whether a temporary file stayed
 * behind or an earlier target was lost. Full and read-only disks are real tmpfs mounts, so those
 * tests skip themselves when mounting is not possible.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "convert/batch.h"
#include "convert/routes.h"
#include "route_support.h"

namespace sonalto {
namespace {

using test::Fixture;
using test::ListFiles;
using test::ReadFile;
using test::RecordingMonitor;
using test::RecordingObserver;
using test::ScopedFolder;
using test::WriteFile;

using Route = RouteFunction;

// A small tmpfs mounted on a folder for the length of a test; needs root.
class ScopedTmpfs {
  public:
    // The folder must exist before it can serve as a mount point. A refused mount does not throw:
    // it shows in mounted(), which a test asks before relying on the size limit.
    ScopedTmpfs(const std::string& folder, const char* options) : folder_(folder) {
        std::filesystem::create_directories(folder);
        mounted_ = ::geteuid() == 0 &&
                   ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) == 0;
    }
    ~ScopedTmpfs() {
        // MNT_DETACH takes the mount out of the tree even while a file on it is open, where a
        // plain unmount would fail as busy. Tests declare the disk after the folder that holds it,
        // so it is unmounted before that folder goes.
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool MakeReadOnly() {
        // A remount ignores the source and the file system type, hence the nulls. It sets the
        // mount's flags anew, so MS_NOSUID and MS_NODEV are repeated to keep them.
        return ::mount(nullptr, folder_.c_str(), nullptr,
                       MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

  private:
    std::string folder_;
    bool mounted_ = false;
};

struct RouteCase {
    const char* name;
    Route route;
    const char* source;
    const char* target;
};

// Each source must last for at least three progress reports, since the cancel test stops at the
// third. Source and target names differ even for ogg_to_ogg, because both lie in one folder.
const RouteCase kRoutes[] = {
    {"ogg_to_wav", ConvertOggToWav, "stereo_44100.ogg", "t.wav"},
    {"wav_to_ogg", ConvertWavToOgg, "mono_22050.wav", "t.ogg"},
    {"mp3_to_ogg", ConvertMp3ToOgg, "stereo_22050.mp3", "t.ogg"},
    {"ogg_to_ogg", ConvertOggToOgg, "tagged.ogg", "t.ogg"},
    {"ogg_to_mp3", ConvertOggToMp3, "stereo_44100.ogg", "t.mp3"},
    {"wav_to_flac",
     [](const AppSettings& settings, const std::string& source, const std::string& target,
        FileMonitor& monitor) {
         // ConvertFile takes the two formats as arguments; a lambda without captures fixes them
         // and leaves the four parameters that a route has.
         return ConvertFile(FORMAT_WAV, FORMAT_FLAC, settings, source, target, monitor);
     },
     "mono_22050.wav", "t.flac"},
    {"wav_to_opus",
     [](const AppSettings& settings, const std::string& source, const std::string& target,
        FileMonitor& monitor) {
         return ConvertFile(FORMAT_WAV, FORMAT_OPUS, settings, source, target, monitor);
     },
     "mono_22050.wav", "t.opus"},
};

TEST(RouteFaults, CancelAtAChunkBoundaryLeavesTheExistingTargetAlone) {
    for (const RouteCase& c : kRoutes) {
        SCOPED_TRACE(c.name);
        ScopedFolder out;
        const std::string source = out / c.source;
        // The route gets a copy, so the fixture stays untouched and serves as the reference for
        // the source's bytes below.
        std::filesystem::copy_file(Fixture(c.source), source);
        WriteFile(out / c.target, "the earlier target");
        AppSettings settings;
        // Overwrite permits replacing the target, so the earlier text surviving is due to the
        // cancel and not to a rule that protects existing files.
        settings.TargetExistsOpt = TARGET_EXISTS_OVERWRITE;
        RecordingMonitor monitor;
        monitor.cancelAtReport = 3;
        EXPECT_EQ(c.route(settings, source, out / c.target, monitor), 0);
        EXPECT_EQ(ReadFile(out / c.target), "the earlier target");
        EXPECT_EQ(ReadFile(source), ReadFile(Fixture(c.source)));
        EXPECT_EQ(ListFiles(out.path()).size(), 2u);  // no temporary file left
        EXPECT_EQ(monitor.reports.size(), 3u);        // stopped at the chunk it was cancelled in
    }
}

TEST(RouteFaults, TheSourceIsNeverTheTarget) {
    ScopedFolder out;
    const std::string source = out / "song.ogg";
    std::filesystem::copy_file(Fixture("stereo_44100.ogg"), source);
    // A hard link is a second name for the same file, so comparing paths cannot reveal that source
    // and target are one; the file's identity has to be compared.
    ASSERT_EQ(::link(source.c_str(), (out / "same.ogg").c_str()), 0);
    AppSettings settings;
    settings.TargetExistsOpt = TARGET_EXISTS_OVERWRITE;
    RecordingMonitor monitor;
    // The same path, another name for the same file, and another spelling of the path.
    for (const std::string& target : {source, out / "same.ogg", out.path() + "/./song.ogg"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(ConvertOggToOgg(settings, source, target, monitor), 0);
        // Opening the target for writing would already have emptied the source, so its bytes are
        // compared after each attempt.
        EXPECT_EQ(ReadFile(source), ReadFile(Fixture("stereo_44100.ogg")));
    }
    EXPECT_EQ(ListFiles(out.path()), (std::vector<std::string>{"same.ogg", "song.ogg"}));
}

TEST(RouteFaults, UnreadableSourcesFailWithoutATarget) {
    ScopedFolder out;
    // A WAV file whose encoding (format tag 0x1234) no reader handles.
    const unsigned char header[44] = {'R', 'I', 'F',  'F',  36,  0,   0,    0,    'W', 'A',  'V',
                                      'E', 'f', 'm',  't',  ' ', 16,  0,    0,    0,   0x34, 0x12,
                                      1,   0,   0x44, 0xac, 0,   0,   0x88, 0x58, 1,   0,    2,
                                      0,   16,  0,    'd',  'a', 't', 'a',  0,    0,   0,    0};
    // The length is passed along because the header holds zero bytes, at the first of which a
    // plain C string would end.
    WriteFile(out / "odd.wav", std::string(reinterpret_cast<const char*>(header), sizeof header));
    // An MPEG audio frame starts with a byte 0xFF, and these 4000 bytes hold none, so the search
    // for a frame runs to the end in vain.
    WriteFile(out / "noise.mp3", std::string(4000, '\x11'));
    AppSettings settings;
    RecordingMonitor monitor;
    EXPECT_EQ(ConvertWavToOgg(settings, out / "odd.wav", out / "t.ogg", monitor), 0);
    EXPECT_EQ(ConvertMp3ToOgg(settings, out / "noise.mp3", out / "u.ogg", monitor), 0);
    EXPECT_EQ(ConvertOggToWav(settings, out / "missing.ogg", out / "v.wav", monitor), 0);
    // The route decides how the source is read: the same WAV file that failed on its format tag
    // above is refused here as not being Vorbis.
    EXPECT_EQ(ConvertOggToWav(settings, out / "odd.wav", out / "w.wav", monitor), 0);
    EXPECT_EQ(ListFiles(out.path()), (std::vector<std::string>{"noise.mp3", "odd.wav"}));
    // One monitor serves all four calls, so this also checks that each gives exactly one failure,
    // in call order.
    EXPECT_EQ(monitor.failures, (std::vector<std::string>{
                                    "unsupported WAV encoding: format tag 0x1234",
                                    "not a readable MP3 file: no MPEG audio frame found",
                                    "cannot open the file: No such file or directory",
                                    "not a readable OGG Vorbis file",
                                }));
}

// LAME takes every rate and bit rate the options offer (it picks the nearest it can write), so
// only libvorbis refuses a format.
TEST(RouteFaults, AnEncoderThatRefusesItsFormatSaysWhat) {
    ScopedFolder out;
    AppSettings settings;
    settings.AutoDestOGGEncodingParam = 0;
    settings.OGGSampleRate = 8000;
    settings.OGGChannels = 2;
    // 320000 bit/s over 8000 Hz and 2 channels is 20 bits for each sample, more than 16-bit PCM
    // itself takes.
    settings.OGGBitRate = 320000;
    RecordingMonitor monitor;
    EXPECT_EQ(ConvertOggToOgg(settings, Fixture("stereo_44100.ogg"), out / "t.ogg", monitor), 0);
    EXPECT_TRUE(ListFiles(out.path()).empty());
    EXPECT_EQ(monitor.failures,
              std::vector<std::string>{"the OGG encoder refused 8000 Hz, 2 channels, 320 kbit/s"});
}

// GoogleTest builds a new fixture object for each TEST_F, so settings, files and recorded statuses
// do not carry over from one test to the next. Within a test they do, which matters when it
// converts in a loop.
class BatchFaults : public ::testing::Test {
  protected:
    void Add(const std::string& path) {
        // The format is fixed and not taken from the name, so only OGG sources belong here.
        files.push_back(BatchFile{0, path, FORMAT_OGG, 0, {}, {}});
    }
    FileResult Convert(FormatCode target) {
        // Returns the first file's result only; at() throws on an empty result list, which fails
        // the test instead of reading past the end.
        return RunBatch(settings, files, target, observer, cancel).at(0);
    }
    ScopedFolder folder;
    AppSettings settings;
    std::vector<BatchFile> files;
    RecordingObserver observer;
    CancelFlag cancel;
};

TEST_F(BatchFaults, ASourceDeletedAfterItWasAddedFails) {
    const std::string source = folder / "gone.ogg";
    std::filesystem::copy_file(Fixture("stereo_44100.ogg"), source);
    Add(source);
    // The path is already in the list, so the loss first shows when the batch opens the source.
    std::filesystem::remove(source);
    const FileResult result = Convert(FORMAT_WAV);
    EXPECT_EQ(observer.statuses[0], "Conversion Failure");
    EXPECT_EQ(EnglishText(result.reason), "cannot open the file: No such file or directory");
    EXPECT_EQ(result.targetPath, "");
    EXPECT_TRUE(ListFiles(folder.path()).empty());
}

TEST_F(BatchFaults, AFullDiskFailsTheFileAndKeepsTheExistingTarget) {
    // 24 KB is room for the earlier target and the start of the new one but not for its 86 KB, so
    // the disk fills in the middle of writing.
    ScopedTmpfs disk(folder / "small", "size=24k");
    if (!disk.mounted()) GTEST_SKIP() << "needs root and permission to mount a tmpfs";
    Add(Fixture("stereo_44100.ogg"));  // 86 KB of PCM
    settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    settings.DestSpecifiedFolder = folder / "small";
    settings.TargetExistsOpt = TARGET_EXISTS_OVERWRITE;
    // Written after the mount, since mounting over the folder would hide a file put there before.
    // The name is the source's with the target's extension, so it is the very file the conversion
    // would replace.
    WriteFile(folder / "small/stereo_44100.wav", "the earlier target");
    const FileResult result = Convert(FORMAT_WAV);
    EXPECT_EQ(observer.statuses[0], "Conversion Failure");
    EXPECT_EQ(EnglishText(result.reason), "the disk is full");
    EXPECT_EQ(ReadFile(folder / "small/stereo_44100.wav"), "the earlier target");
    // The partly written temporary file is gone too.
    EXPECT_EQ(ListFiles(folder / "small"), std::vector<std::string>{"stereo_44100.wav"});
}

TEST_F(BatchFaults, AReadOnlyOutputFolderRefusesTheFile) {
    ScopedTmpfs disk(folder / "ro", "size=1m");
    if (!disk.mounted()) GTEST_SKIP() << "needs root and permission to mount a tmpfs";
    // Root passes over permission bits, so taking write permission from the folder would stop
    // nothing here; a read-only mount refuses root as well.
    ASSERT_TRUE(disk.MakeReadOnly());
    Add(Fixture("stereo_44100.ogg"));
    settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    settings.DestSpecifiedFolder = folder / "ro";
    const FileResult result = Convert(FORMAT_OGG);
    // FileFailed marks a target that could not be created at all; running out of space while
    // writing gives Failed, as the next test shows.
    EXPECT_EQ(result.outcome, FileOutcome::FileFailed);
    EXPECT_EQ(observer.statuses[0], "Failed to create file \"" + folder / "ro/stereo_44100.ogg\".");
    EXPECT_EQ(EnglishText(result.reason), "cannot create the target: Read-only file system");
    EXPECT_TRUE(ListFiles(folder / "ro").empty());
}

TEST_F(BatchFaults, AFullDiskWhileWritingEachTargetFormatSaysSo) {
    for (const FormatCode target : {FORMAT_OGG, FORMAT_MP3, FORMAT_WAV, FORMAT_FLAC, FORMAT_OPUS}) {
        SCOPED_TRACE(target);
        ScopedFolder scratch;
        ScopedTmpfs disk(scratch / "small", "size=64k");
        if (!disk.mounted()) GTEST_SKIP() << "needs root and permission to mount a tmpfs";
        // Every block taken, though a new (empty) file can still be made.
        {
            std::ofstream filler(scratch / "small/filler", std::ios::binary);
            const std::string block(4096, 'x');
            // Writes until the stream reports an error, that is, until no block is left. The
            // enclosing scope then closes the filler before the conversion starts.
            while (filler.write(block.data(), block.size())) {
            }
        }
        // The fixture's list outlives each round, and Convert looks only at result 0, so the list
        // is cut back to one file per format.
        files.clear();
        Add(Fixture("stereo_44100.ogg"));
        settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
        settings.DestSpecifiedFolder = scratch / "small";
        settings.ConvertAllPairs = 1;
        const FileResult result = Convert(target);
        EXPECT_EQ(result.outcome, FileOutcome::Failed);
        EXPECT_EQ(EnglishText(result.reason), "the disk is full");
        EXPECT_EQ(ListFiles(scratch / "small"), std::vector<std::string>{"filler"});
    }
}

}  // namespace
}  // namespace sonalto

namespace sonalto {
namespace {

using test::ListFiles;
using test::ReadFile;
using test::RecordingObserver;
using test::ScopedFolder;

// Something happens to the output folder or the temporary file while the target is written;
// the reason says which, not "File exists".
TEST(PlacingFaults, TheReasonSaysWhatHappenedMeanwhile) {
    // The action is a plain function pointer, so the lambdas below capture nothing and get the
    // output folder as their argument.
    struct Case {
        const char* name;
        void (*meanwhile)(const std::string& out);
        const char* reason;
    } cases[] = {
        {"folder removed", [](const std::string& out) { std::filesystem::remove_all(out); },
         "the output folder was removed or renamed during the conversion"},
        {"temporary file replaced",
         [](const std::string& out) {
             for (const std::string& name : ListFiles(out)) {
                 // Removing first makes the next write create a new file under the old name.
                 // Writing in place would keep the file's identity, and only its content would
                 // differ.
                 std::filesystem::remove(out + "/" + name);
                 test::WriteFile(out + "/" + name, "someone else's");
             }
         },
         "the temporary file was removed or replaced during the conversion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedFolder folder;
        const std::string out = folder.MakeFolder("out");
        AppSettings settings;
        settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
        settings.DestSpecifiedFolder = out;
        RecordingObserver observer;
        bool done = false;
        observer.onProgress = [&] {
            // The first progress report comes while the temporary file exists and the target is
            // not yet in place. The exchange lets the action run just once, as later reports would
            // find the folder already gone or the file already replaced.
            if (!std::exchange(done, true)) c.meanwhile(out);
        };
        CancelFlag cancel;
        const std::vector<BatchFile> files{
            BatchFile{0, test::Fixture("stereo_44100.ogg"), FORMAT_OGG, 0, {}, {}}};
        const FileResult result = RunBatch(settings, files, FORMAT_WAV, observer, cancel).at(0);
        EXPECT_EQ(result.outcome, FileOutcome::Failed);
        EXPECT_EQ(EnglishText(result.reason), c.reason);
    }
}

// Under overwrite, a dangling symbolic link at the target is replaced by the target itself.
TEST(PlacingFaults, OverwriteReplacesADanglingLink) {
    ScopedFolder folder;
    const std::string out = folder.MakeFolder("out");
    // The link points to a file that does not exist, so a check that follows links takes the name
    // for free although the link occupies it.
    std::filesystem::create_symlink(folder / "nowhere.wav", out + "/stereo_44100.wav");
    AppSettings settings;
    settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    settings.DestSpecifiedFolder = out;
    settings.TargetExistsOpt = TARGET_EXISTS_OVERWRITE;
    RecordingObserver observer;
    CancelFlag cancel;
    const std::vector<BatchFile> files{
        BatchFile{0, test::Fixture("stereo_44100.ogg"), FORMAT_OGG, 0, {}, {}}};
    const FileResult result = RunBatch(settings, files, FORMAT_WAV, observer, cancel).at(0);
    EXPECT_EQ(result.outcome, FileOutcome::Converted) << EnglishText(result.reason);
    // symlink_status looks at the entry itself; status would follow a link and could not tell a
    // link to a regular file from the file.
    EXPECT_TRUE(std::filesystem::is_regular_file(
        std::filesystem::symlink_status(out + "/stereo_44100.wav")));
    // Had the target been written through the link, the audio would have landed here.
    EXPECT_FALSE(std::filesystem::exists(folder / "nowhere.wav"));
}

}  // namespace
}  // namespace sonalto
