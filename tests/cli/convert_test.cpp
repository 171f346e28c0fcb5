/*
 * Converts fixtures with the real binary and checks the exit status, the printed line and the
 * files left behind. Most tests follow one path: SourceFolder copies a fixture into a scratch
 * home, Convert runs the program on it, and the output is compared with Line and the target with
 * ffprobe. Each SourceFolder has its own home, so settings and targets of one case cannot reach
 * another.
 */
#include <gtest/gtest.h>

#include "cli/cli_test_support.h"
#include "convert/status_text.h"

namespace sonalto::test {
namespace {

// A folder holding one copy of a fixture, the source of one conversion.
struct SourceFolder {
    // The order of these members matters: `folder` is built from `home` and `source` from
    // `folder`. The source sits in a subfolder, so listing it shows sources and targets but not
    // the .config folder in the home.
    ScopedFolder home;
    fs::path folder;
    fs::path source;

    explicit SourceFolder(const std::string& fixture)
        : folder(home / "music"), source(folder / fixture) {
        fs::create_directories(folder);
        fs::copy_file(Fixture(fixture), source);
    }

    CliResult Convert(const std::string& to, std::vector<std::string> extra = {}) const {
        std::vector<std::string> args{"convert", "--to", to};
        args.insert(args.end(), extra.begin(), extra.end());
        // The source goes last, after the options: convert --to ogg --out DIR SOURCE.
        args.push_back(source.string());
        return RunCli(args, home.path());
    }
};

// Three fields separated by tabs. A `target` that itself begins with a tab leaves the third field
// empty and puts its text, such as an error message, in a fourth.
std::string Line(const fs::path& source, const std::string& status, const std::string& target) {
    return source.string() + "\t" + status + "\t" + target + "\n";
}

// Every route the engine offers, with the target's container checked by ffprobe.
TEST(CliConvert, EveryRouteWritesItsTargetAndPrintsItsLine) {
    ASSERT_TRUE(RequireTool("ffprobe"));
    struct Case {
        const char* fixture;
        const char* to;
        std::vector<std::string> extra;
        const char* targetName;
        const char* container;  // ffprobe's format_name
    };
    // Pairs made only of WAV and MP3 carry --all-pairs; without it they are skipped, as the next
    // test shows. A target in the source's own format gets the suffix _1, because the source
    // already holds the plain name.
    const Case cases[] = {
        {"tone.wav", "ogg", {}, "tone.ogg", "ogg"},
        {"tone.mp3", "ogg", {}, "tone.ogg", "ogg"},
        // Beside the source, OGG to OGG meets the source itself: auto rename.
        {"tone.ogg", "ogg", {}, "tone_1.ogg", "ogg"},
        {"tone.ogg", "mp3", {}, "tone.mp3", "mp3"},
        {"tone.ogg", "wav", {}, "tone.wav", "wav"},
        {"tone.wav", "mp3", {"--all-pairs"}, "tone.mp3", "mp3"},
        {"tone.mp3", "wav", {"--all-pairs"}, "tone.wav", "wav"},
        {"tone.wav", "wav", {"--all-pairs"}, "tone_1.wav", "wav"},
        {"tone.mp3", "mp3", {"--all-pairs"}, "tone_1.mp3", "mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " to " + c.to);
        const SourceFolder music(c.fixture);
        const CliResult result = music.Convert(c.to, c.extra);
        const fs::path target = music.folder / c.targetName;
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, Line(music.source, c.targetName, target.string()));
        // Standard error is no terminal: no progress display, only the summary.
        EXPECT_TRUE(
            result.err.starts_with("sonaltix-cli: Converted 1, skipped 0, failed 0 of 1 "
                                   "files; 0:00:00 of audio in "))
            << result.err;
        EXPECT_EQ(Ffprobe(target, "format=format_name"), c.container);
        // The source must still match the fixture byte for byte, which matters most where source
        // and target share a format.
        EXPECT_EQ(ReadFile(music.source), ReadFile(Fixture(c.fixture)));
    }
}

TEST(CliConvert, PairWithoutRouteIsSkippedAndExitsOne) {
    const SourceFolder music("tone.wav");
    const CliResult result = music.Convert("mp3");
    EXPECT_EQ(result.exitCode, 1);
    // The status wording comes from StatusText, while the explanation is spelled out here, so
    // changing that sentence means changing this test.
    EXPECT_EQ(
        result.out,
        Line(music.source, StatusText(FileResult{FileOutcome::PairSkipped, {}, {}}),
             "\tWAV and MP3 are converted into each other only with the \"Convert between all "
             "formats\" option (--all-pairs on the command line)"));
    EXPECT_EQ(FolderEntries(music.folder), std::vector<std::string>{"tone.wav"});
}

// WAV targets fixed at 8000 Hz mono, given three ways: the user's saved settings, a settings
// file, and --set on the command line.
TEST(CliConvert, SettingsComeFromTheStoreAFileOrTheCommandLine) {
    ASSERT_TRUE(RequireTool("ffprobe"));
    // The file-based ways both use this text; the command line repeats the same three keys one by
    // one.
    const std::string ini =
        "[Options]\nAutoDestWAVEncodingParam=0\nWAVSampleRate=8000\nWAVChannelNum=1\n";
    enum class Source { UserStore, SettingsFile, SetOptions };
    for (Source from : {Source::UserStore, Source::SettingsFile, Source::SetOptions}) {
        // A failure shows the enum's number: 0 is the user's store, 1 the settings file, 2 the
        // --set options.
        SCOPED_TRACE(static_cast<int>(from));
        // Created anew in each pass, so the store written in the first pass cannot supply the
        // settings in the later ones.
        const SourceFolder music("tone.ogg");
        const fs::path userStore = music.home / ".config/Quillmere/Tonedeck.conf";
        const fs::path settingsFile = music.home / "options.ini";
        std::vector<std::string> extra;
        switch (from) {
            case Source::UserStore:
                // The store lies below the XDG_CONFIG_HOME that CliOptions sets. That helper
                // creates only .config, so the folder inside it is made here, before the run.
                fs::create_directories(userStore.parent_path());
                WriteFile(userStore, ini);
                break;
            case Source::SettingsFile:
                WriteFile(settingsFile, ini);
                extra = {"--settings", settingsFile.string()};
                break;
            case Source::SetOptions:
                // Mixes both spellings on purpose: --set followed by key=value, and
                // --set=key=value, where only the first equals sign ends the option's name.
                extra = {"--set", "AutoDestWAVEncodingParam=0", "--set=WAVSampleRate=8000", "--set",
                         "WAVChannelNum=1"};
                break;
        }
        const CliResult result = music.Convert("wav", extra);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const fs::path target = music.folder / "tone.wav";
        EXPECT_EQ(Ffprobe(target, "stream=sample_rate"), "8000");
        EXPECT_EQ(Ffprobe(target, "stream=channels"), "1");
        // A settings file is only read, and the user's store is not created by a conversion.
        if (from == Source::SettingsFile) {
            EXPECT_EQ(ReadFile(settingsFile), ini);
        }
        if (from != Source::UserStore) {
            EXPECT_FALSE(fs::exists(userStore));
        }
    }
}

TEST(CliConvert, TagFieldsSetOnTheCommandLineReachTheTarget) {
    ASSERT_TRUE(RequireTool("ffprobe"));
    const SourceFolder music("tone.wav");
    // The title "Intro" differs from the file's name "tone", so a title taken from the file name
    // would fail the check below.
    const CliResult result = music.Convert(
        "ogg", {"--set", "OGGID3TagOpt=0", "--set", "OGGID3Tag.title=Intro", "--set",
                "OGGID3Tag.useFileNameAsTitle=0", "--set", "OGGID3Tag.artist=The Band", "--set",
                "OGGID3Tag.track=3", "--set", "OGGID3Tag.hasTrack=1"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const fs::path target = music.folder / "tone.ogg";
    // For Ogg files ffprobe reports the tags on the stream, hence stream_tags and not format_tags.
    EXPECT_EQ(Ffprobe(target, "stream_tags=title"), "Intro");
    EXPECT_EQ(Ffprobe(target, "stream_tags=artist"), "The Band");
    EXPECT_EQ(Ffprobe(target, "stream_tags=track"), "3");
}

TEST(CliConvert, OutputFolderWithAndWithoutMirroredFolders) {
    ASSERT_TRUE(RequireTool("ffprobe"));
    const SourceFolder music("tone.wav");
    const fs::path out = music.home / "out";

    // The output folder does not exist yet; the run has to create it.
    const CliResult flat = music.Convert("ogg", {"--out", out.string()});
    EXPECT_EQ(flat.exitCode, 0) << flat.err;
    EXPECT_EQ(flat.out, Line(music.source, "tone.ogg", (out / "tone.ogg").string()));

    // The stored rule: the source's whole folder path is recreated under the output folder.
    const fs::path mirrored = out / music.folder.relative_path() / "tone.ogg";
    // `mirrored` uses relative_path() because joining an absolute path with / would discard `out`.
    // A source in /tmp/x/music ends up in out/tmp/x/music, so the flat target of the first run is
    // not in the way and no rename occurs.
    const CliResult mirror = music.Convert("ogg", {"--out", out.string(), "--set", "CreateDirs=1"});
    EXPECT_EQ(mirror.exitCode, 0) << mirror.err;
    EXPECT_EQ(mirror.out, Line(music.source, "tone.ogg", mirrored.string()));
    EXPECT_EQ(Ffprobe(mirrored, "format=format_name"), "ogg");
}

// One path rule for --out as for every other path: thousands of bytes in names of up to
// NAME_MAX work; a name past NAME_MAX is refused as a usage error.
TEST(CliConvert, OutputFolderFollowsThePathLimitsOfTheSystem) {
    const SourceFolder music("tone.wav");
    fs::path out = music.home / "out";
    // Fourteen names of 250 bytes with their separators add 3514 bytes: each name is below 255,
    // and the whole path stays below 4095 unless the scratch home's own path is very long.
    for (int i = 0; i < 14; ++i) out /= std::string(250, 'd');
    const CliResult deep = music.Convert("ogg", {"--out", out.string()});
    EXPECT_EQ(deep.exitCode, 0) << deep.err;
    EXPECT_EQ(deep.out, Line(music.source, "tone.ogg", (out / "tone.ogg").string()));

    // One byte past the limit for a name, in a path that is short overall, so the name alone
    // causes the refusal.
    const CliResult longName = music.Convert("ogg", {"--out", music.home / std::string(256, 'n')});
    EXPECT_EQ(longName.exitCode, 2);
    EXPECT_NE(longName.err.find("expected a path of at most 4095 bytes, 255 a name"),
              std::string::npos)
        << longName.err;
}

TEST(CliConvert, ExistingTargetIsRenamedOverwrittenOrSkipped) {
    ASSERT_TRUE(RequireTool("ffprobe"));
    // Plain text, not audio, so ffprobe can tell a written target from the older file.
    const std::string placeholder = "an older file of the same name";
    struct Case {
        const char* option;
        int exitCode;
        const char* status;
        const char* written;  // file the line names: written, or kept
        bool placeholderKept;
    };
    // Skipping counts as success: exit status 0, and the line names the file that was kept.
    const Case cases[] = {
        {"rename", 0, "tone_1.ogg", "tone_1.ogg", true},
        {"overwrite", 0, "tone.ogg", "tone.ogg", false},
        {"skip", 0, "Target exists and skipped", "tone.ogg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const SourceFolder music("tone.wav");
        const fs::path existing = music.folder / "tone.ogg";
        WriteFile(existing, placeholder);
        const CliResult result = music.Convert("ogg", {"--if-exists", c.option});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        const std::string written =
            *c.written ? (music.folder / c.written).string() : std::string();
        EXPECT_EQ(result.out, Line(music.source, c.status, written));
        // One comparison checks both directions: the older text must survive for rename and skip,
        // and must be gone for overwrite.
        EXPECT_EQ(ReadFile(existing) == placeholder, c.placeholderKept);
        // The std::string makes this compare text; two const char* would compare addresses. A
        // skipped target still holds the placeholder, so probing it for Ogg would fail.
        if (*c.written && c.status != std::string("Target exists and skipped")) {
            EXPECT_EQ(Ffprobe(written, "format=format_name"), "ogg");
        }
    }
}

}  // namespace
}  // namespace sonalto::test
