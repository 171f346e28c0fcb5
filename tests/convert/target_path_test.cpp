/*
 * Exercises PrepareTargetPath against real files in a scratch folder, checking which target path
 * it picks or which refusal it gives. A table of cases runs through one parameterized test that
 * lays out files, calls the Prepare helper and compares the path, the status text and the folder's
 * contents before and after. Separate tests cover what the table can't express: mirrored source
 * folders, a symlinked output folder, over-long names, dry runs and timestamps. Refusals are
 * mostly checked as the text StatusText makes from them, so a change of wording there breaks these
 * tests too.
 */
#include "convert/target_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "base/file_queries.h"
#include "convert/status_text.h"
#include "test_doubles.h"

namespace sonalto {
namespace {

using test::ListFiles;
using test::ReadFile;
using test::ScopedFolder;
using test::WriteFile;

// The decision as the cases state it: 1 with the target in the entry, or 0 with the row's status.
int Prepare(const AppSettings& settings, FileEntry& entry, FormatCode target, std::string& status) {
    // Leaves the batch rules and subfolder at their defaults; the last test passes them itself. On
    // refusal only status is written and entry.targetPath keeps its old value, which the table
    // test relies on; on success status is left alone.
    const PreparedTarget prepared = PrepareTargetPath(settings, entry.sourcePath, target);
    if (!prepared.accepted()) {
        status = StatusText(*prepared.refusal);
        return 0;
    }
    entry.targetPath = prepared.path;
    return 1;
}

// Replaces every "{root}" with the test's folder.
std::string Expand(std::string text, const std::string& root) {
    // The 6 is the length of "{root}". Each search starts again from the beginning, so the loop
    // ends only because the folder's own path doesn't contain "{root}". Text without the marker
    // comes back unchanged.
    for (auto at = text.find("{root}"); at != std::string::npos; at = text.find("{root}")) {
        text.replace(at, 6, root);
    }
    return text;
}

// One row of the table. The files, source and expectedTarget are relative to the scratch folder,
// while outputFolder and expectedStatus are passed through Expand and must spell out "{root}"
// where they need it.
struct PathCase {
    const char* what;
    std::vector<const char*> files;  // existing files; a trailing '/' makes a folder
    const char* source;
    FormatCode target;
    int32_t folderOpt;
    const char* outputFolder;
    int32_t createDirs;
    int32_t existsOpt;
    const char* expectedTarget;  // empty when refused
    const char* expectedStatus;  // when refused
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PathCase. Without it a failing case would be printed as raw bytes instead of its description.
void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.what;
}

class PrepareTargetPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PrepareTargetPathTest, AppliesTheOutputOptions) {
    const PathCase& c = GetParam();
    ScopedFolder root;
    for (const char* file : c.files) {
        // A trailing '/' survives the join, so "m/x.wav/" becomes a folder occupying the target's
        // name, while "m/x.wav" becomes a file with known content.
        const std::string path = root / file;
        if (path.back() == '/') {
            std::filesystem::create_directories(path);
        } else {
            WriteFile(path, "existing");
        }
    }
    AppSettings settings;
    settings.DestOutputFolderOpt = c.folderOpt;
    settings.DestSpecifiedFolder = Expand(c.outputFolder, root.path());
    settings.CreateDirs = c.createDirs;
    settings.TargetExistsOpt = c.existsOpt;
    FileEntry entry;
    entry.sourcePath = root / c.source;
    // A marker value: if a refused call wrote to the entry, the check for "earlier" below would
    // fail.
    entry.targetPath = "earlier";
    // Must be taken after the set-up and before the call. ListFiles reports files but not folders,
    // so the case that creates new/out still compares equal.
    const auto before = ListFiles(root.path());

    std::string status;
    const int result = Prepare(settings, entry, c.target, status);

    if (*c.expectedTarget) {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(entry.targetPath, root / c.expectedTarget);
        // A chosen path may name an existing file only when overwriting; under the other options
        // it has to be free.
        EXPECT_FALSE(FileExists(entry.targetPath) && c.existsOpt != TARGET_EXISTS_OVERWRITE);
    } else {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(status, Expand(c.expectedStatus, root.path()));
        EXPECT_EQ(entry.targetPath, "earlier");
    }
    // The probe leaves nothing behind and no existing file is touched.
    EXPECT_EQ(ListFiles(root.path()), before);
    for (const char* file : c.files) {
        // Folders have no content to compare, so just the plain files are read back.
        if (std::string(file).back() != '/') {
            EXPECT_EQ(ReadFile(root / file), "existing");
        }
    }
}

// Under the rename option a number is appended until the name is free: with x.wav, x_1.wav and
// x_2.wav present, the result is x_3.wav. When source and target formats match, the source itself
// is the existing file, so renaming gives name_1.ogg and overwriting is refused instead of
// destroying the input. A folder holding the target's name counts as existing for rename and skip,
// but can't be overwritten.
const PathCase kPathCases[] = {
    {"beside the source",
     {"m/song.ogg"},
     "m/song.ogg",
     FORMAT_WAV,
     OUTPUT_BESIDE_SOURCE,
     "",
     0,
     TARGET_EXISTS_RENAME,
     "m/song.wav",
     ""},
    {"upper-case source extension",
     {"m/song.WAV"},
     "m/song.WAV",
     FORMAT_MP3,
     OUTPUT_BESIDE_SOURCE,
     "",
     0,
     TARGET_EXISTS_RENAME,
     "m/song.mp3",
     ""},
    {"same format renames past the source",
     {"m/name.ogg"},
     "m/name.ogg",
     FORMAT_OGG,
     OUTPUT_BESIDE_SOURCE,
     "",
     0,
     TARGET_EXISTS_RENAME,
     "m/name_1.ogg",
     ""},
    {"same format, skip",
     {"m/name.ogg"},
     "m/name.ogg",
     FORMAT_OGG,
     OUTPUT_BESIDE_SOURCE,
     "",
     0,
     TARGET_EXISTS_SKIP,
     "",
     "Target exists and skipped"},
    {"same format, overwrite",
     {"m/name.ogg"},
     "m/name.ogg",
     FORMAT_OGG,
     OUTPUT_BESIDE_SOURCE,
     "",
     0,
     TARGET_EXISTS_OVERWRITE,
     "",
     "Target file name is same as original file"},
    {"rename after _1 and _2",
     {"m/x.ogg", "m/x.wav", "m/x_1.wav", "m/x_2.wav"},
     "m/x.ogg",
     FORMAT_WAV,
     OUTPUT_BESIDE_SOURCE,
     "",
     0,
     TARGET_EXISTS_RENAME,
     "m/x_3.wav",
     ""},
    {"overwrite another file",
     {"m/x.ogg", "m/x.wav"},
     "m/x.ogg",
     FORMAT_WAV,
     OUTPUT_BESIDE_SOURCE,
     "",
     0,
     TARGET_EXISTS_OVERWRITE,
     "m/x.wav",
     ""},
    {"skip an existing target",
     {"m/x.ogg", "m/x.mp3"},
     "m/x.ogg",
     FORMAT_MP3,
     OUTPUT_BESIDE_SOURCE,
     "",
     0,
     TARGET_EXISTS_SKIP,
     "",
     "Target exists and skipped"},
    {"folder in the way, rename",
     {"m/x.ogg", "m/x.wav/"},
     "m/x.ogg",
     FORMAT_WAV,
     OUTPUT_BESIDE_SOURCE,
     "",
     0,
     TARGET_EXISTS_RENAME,
     "m/x_1.wav",
     ""},
    {"folder in the way, skip",
     {"m/x.ogg", "m/x.wav/"},
     "m/x.ogg",
     FORMAT_WAV,
     OUTPUT_BESIDE_SOURCE,
     "",
     0,
     TARGET_EXISTS_SKIP,
     "",
     "Target exists and skipped"},
    {"folder in the way, overwrite",
     {"m/x.ogg", "m/x.wav/"},
     "m/x.ogg",
     FORMAT_WAV,
     OUTPUT_BESIDE_SOURCE,
     "",
     0,
     TARGET_EXISTS_OVERWRITE,
     "",
     "Failed to create file \"{root}/m/x.wav\"."},
    {"output folder without trailing slash",
     {"m/pop/test.ogg", "out/"},
     "m/pop/test.ogg",
     FORMAT_WAV,
     OUTPUT_SPECIFIED_FOLDER,
     "{root}/out",
     0,
     TARGET_EXISTS_RENAME,
     "out/test.wav",
     ""},
    {"output folder with trailing slash",
     {"m/pop/test.ogg", "out/"},
     "m/pop/test.ogg",
     FORMAT_OGG,
     OUTPUT_SPECIFIED_FOLDER,
     "{root}/out/",
     0,
     TARGET_EXISTS_RENAME,
     "out/test.ogg",
     ""},
    {"missing output folder is created",
     {"m/test.ogg"},
     "m/test.ogg",
     FORMAT_WAV,
     OUTPUT_SPECIFIED_FOLDER,
     "{root}/new/out",
     0,
     TARGET_EXISTS_RENAME,
     "new/out/test.wav",
     ""},
    {"empty output folder",
     {"m/test.ogg"},
     "m/test.ogg",
     FORMAT_WAV,
     OUTPUT_SPECIFIED_FOLDER,
     "",
     0,
     TARGET_EXISTS_RENAME,
     "",
     "Failed to create folder \"\""},
    {"output folder is a file",
     {"m/test.ogg", "out"},
     "m/test.ogg",
     FORMAT_WAV,
     OUTPUT_SPECIFIED_FOLDER,
     "{root}/out",
     0,
     TARGET_EXISTS_RENAME,
     "",
     "Failed to create folder \"{root}/out\""},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrepareTargetPathTest, ::testing::ValuesIn(kPathCases),
                         [](const auto& test) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique. "same format, skip" becomes
                             // "same_format__skip", so two descriptions differing only in
                             // punctuation would collide.
                             std::string name = test.param.what;
                             for (char& ch : name) {
                                 // The cast matters because isalnum is undefined for negative char
                                 // values.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

TEST(PrepareTargetPath, MirrorsTheSourceFoldersUnderTheOutputFolder) {
    ScopedFolder root;
    WriteFile(root / "home/u/Music/pop/test.ogg", "x");
    AppSettings settings;
    settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    settings.DestSpecifiedFolder = root / "out";
    settings.CreateDirs = 1;
    FileEntry entry;
    entry.sourcePath = root / "home/u/Music/pop/test.ogg";
    std::string status;
    ASSERT_EQ(Prepare(settings, entry, FORMAT_WAV, status), 1);
    // The source's whole folder path, without its leading '/', appended to the output folder.
    const std::string mirrored = root.path().substr(1) + "/home/u/Music/pop/";
    EXPECT_EQ(entry.targetPath, root / "out/" + mirrored + "test.wav");
    // Nothing in the set-up made "out", so the whole chain of folders has to come from the call.
    EXPECT_TRUE(IsFolder(root / "out/" + mirrored));
}

TEST(PrepareTargetPath, RefusesAMirroredFolderBlockedByAFile) {
    ScopedFolder root;
    WriteFile(root / "m/test.ogg", "x");
    // Takes the first component of the scratch path: for "/tmp/abc", find returns 4 and the result
    // is "tmp". A file at out/tmp then blocks the mirrored path at its topmost level.
    const std::string mirroredTop = root.path().substr(1, root.path().find('/', 1) - 1);
    WriteFile(root / "out/" + mirroredTop, "a file where a folder should go");
    AppSettings settings;
    settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    settings.DestSpecifiedFolder = root / "out";
    settings.CreateDirs = 1;
    FileEntry entry;
    entry.sourcePath = root / "m/test.ogg";
    std::string status;
    EXPECT_EQ(Prepare(settings, entry, FORMAT_WAV, status), 0);
    // The message names the full mirrored folder, trailing '/' included, and not the component
    // that is blocked.
    EXPECT_EQ(status,
              "Failed to create folder \"" + root / "out/" + root.path().substr(1) + "/m/\"");
}

TEST(PrepareTargetPath, OverwriteRefusesAnotherSpellingOfTheSource) {
    ScopedFolder root;
    WriteFile(root / "a/song.ogg", "source");
    // After this, b/song.ogg and a/song.ogg are one file under two paths, so comparing path
    // strings alone would miss that the target is the source.
    ASSERT_EQ(::symlink((root / "a").c_str(), (root / "b").c_str()), 0);
    AppSettings settings;
    settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    settings.DestSpecifiedFolder = root / "b";  // the source's folder under another name
    settings.TargetExistsOpt = TARGET_EXISTS_OVERWRITE;
    FileEntry entry;
    entry.sourcePath = root / "a/song.ogg";
    std::string status;
    EXPECT_EQ(Prepare(settings, entry, FORMAT_OGG, status), 0);
    EXPECT_EQ(status, "Target file name is same as original file");
    EXPECT_EQ(ReadFile(root / "a/song.ogg"), "source");
}

TEST(PrepareTargetPath, RefusesNamesLongerThanThePlatformAllows) {
    ScopedFolder root;
    // A source name just inside the limit whose target name is not: ".ogg" -> "_1.ogg".
    const std::string longName = std::string(251, 'n') + ".ogg";
    WriteFile(root / longName, "x");
    AppSettings settings;
    FileEntry entry;
    entry.sourcePath = root / longName;
    std::string status;
    EXPECT_EQ(Prepare(settings, entry, FORMAT_OGG, status), 0);
    // Compares only the start of the message, since the path that follows is long; rfind with
    // position 0 is a starts-with test.
    EXPECT_EQ(status.rfind("Failed to create file \"", 0), 0u) << status;

    settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    // The single 4200-character component exceeds both the name limit of 255 bytes and Linux's
    // path limit of 4096. The WAV name itself would fit, at 251 + 4 = 255, so this refusal comes
    // from the folder.
    settings.DestSpecifiedFolder = root.path() + "/" + std::string(4200, 'd');
    EXPECT_EQ(Prepare(settings, entry, FORMAT_WAV, status), 0);
    EXPECT_EQ(status, "Failed to create folder \"" + settings.DestSpecifiedFolder + "\"");
}

}  // namespace
}  // namespace sonalto

namespace sonalto {
namespace {

// A dry run decides what a real run decides, and leaves the disk as it was; a file's own folder
// under the output folder replaces CreateDirs; replacing only older targets keeps a newer one.
TEST(PrepareTargetPathRules, DryRunSubfolderAndReplaceOnlyOlder) {
    using namespace std::chrono_literals;
    test::ScopedFolder root;
    const std::string source = root.Write("music/a.wav", "source");
    AppSettings settings;
    settings.DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    settings.DestSpecifiedFolder = root / "out";
    settings.CreateDirs = 1;

    BatchRules dry;
    dry.dryRun = true;
    const PreparedTarget planned =
        PrepareTargetPath(settings, source, FORMAT_OGG, {}, EarlierTargets::PassOver, dry, "x/y/");
    // CreateDirs is on, yet the path holds x/y/ and none of the source's own folders, which shows
    // that the subfolder takes precedence.
    EXPECT_EQ(planned.path, root / "out/x/y/a.ogg");
    EXPECT_FALSE(std::filesystem::exists(root / "out"));

    const PreparedTarget real =
        PrepareTargetPath(settings, source, FORMAT_OGG, {}, EarlierTargets::PassOver, {}, "x/y/");
    // This holds because the dry run left nothing that could alter the second decision.
    EXPECT_EQ(real.path, planned.path);
    EXPECT_TRUE(std::filesystem::is_directory(root / "out/x/y"));

    settings.TargetExistsOpt = TARGET_EXISTS_OVERWRITE;
    BatchRules olderOnly;
    olderOnly.replaceOnlyOlder = true;
    // Written only now, so the two decisions above met no existing target.
    const std::string target = root.Write("out/x/y/a.ogg", "kept");
    for (const bool targetOlder : {true, false}) {
        SCOPED_TRACE(targetOlder);
        // last_write_time takes the file clock's time points, so the time comes from that clock.
        // The one-hour offsets keep the order clear whatever the file system's timestamp
        // resolution.
        const auto now = std::filesystem::file_time_type::clock::now();
        std::filesystem::last_write_time(target, targetOlder ? now - 1h : now + 1h);
        std::filesystem::last_write_time(source, now);
        const PreparedTarget decided = PrepareTargetPath(
            settings, source, FORMAT_OGG, {}, EarlierTargets::PassOver, olderOnly, "x/y/");
        if (targetOlder) {
            EXPECT_EQ(decided.path, target);
        } else {
            // Has to be an ASSERT, because the next lines dereference refusal, which an accepted
            // result doesn't carry.
            ASSERT_FALSE(decided.accepted());
            EXPECT_EQ(decided.refusal->outcome, FileOutcome::TargetExistsSkipped);
            EXPECT_EQ(decided.refusal->failedPath, target);
        }
    }
}

}  // namespace
}  // namespace sonalto
