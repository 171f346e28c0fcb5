/*
 * Checks how settings travel between an AppSettings object and an INI file: defaults, saving by
 * mask, loading, correction of bad values and the first-run marker. A test either fills an object,
 * saves it and inspects or reloads the file, or writes INI text by hand and compares what Load
 * makes of it. StoredState lets two objects be compared as a whole, while OptionsLines shows the
 * keys and texts that reached the disk. The first test works on the per-user store and removes
 * that file before and after; the others keep to a ScopedFolder of their own.
 */
#include "settings/app_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "settings/settings_test_support.h"

namespace sonalto {
namespace {

namespace fs = std::filesystem;
using test::OptionsLines;
using test::ReadFile;
using test::ScopedFolder;
using test::StoredState;
using test::WriteFile;

// Every stored value except Folder, spelt out here so the test does not trust the code's list.
const std::set<std::string> kOptionNames = {"DestOutputFolderOpt",
                                            "DestSpecifiedFolder",
                                            "CreateDirs",
                                            "NamePattern",
                                            "PortableNames",
                                            "CopyCompanions",
                                            "CompanionNames",
                                            "BrowseOutputFolder",
                                            "TargetExistsOpt",
                                            "ConvertAllPairs",
                                            "ConvertJobs",
                                            "DownmixSurround",
                                            "Dither",
                                            "LossyAsFloat",
                                            "VerifyTargets",
                                            "ReplayGainOpt",
                                            "ReplayGainAlbum",
                                            "NormalizeLoudness",
                                            "NormalizeLufs",
                                            "TruePeakCeiling",
                                            "AutoDestMP3EncodingParam",
                                            "MP3BitRate",
                                            "MP3SampleRate",
                                            "MP3ChannelMode",
                                            "MP3VbrMode",
                                            "MP3VbrQuality",
                                            "ID3TagOpt",
                                            "ID3Tag",
                                            "ID3v2Version",
                                            "AmplifyMP3",
                                            "AmplifyMP3Coeff",
                                            "AutoDestWAVEncodingParam",
                                            "WAVBitsPerSample",
                                            "WAVSampleRate",
                                            "WAVChannelNum",
                                            "AmplifyWAV",
                                            "AmplifyWAVCoeff",
                                            "AutoDestOGGEncodingParam",
                                            "OGGBitRate",
                                            "OGGSampleRate",
                                            "OGGChannels",
                                            "OGGQualityMode",
                                            "OGGQuality",
                                            "OGGID3TagOpt",
                                            "OGGID3Tag",
                                            "AmplifyOGG",
                                            "AmplifyOGGCoeff",
                                            "AutoDestFLACEncodingParam",
                                            "FLACCompression",
                                            "FLACBitsPerSample",
                                            "FLACSampleRate",
                                            "FLACChannels",
                                            "FLACTagOpt",
                                            "FLACTag",
                                            "AmplifyFLAC",
                                            "AmplifyFLACCoeff",
                                            "AutoDestOpusEncodingParam",
                                            "OpusBitRate",
                                            "OpusChannels",
                                            "OpusRateControl",
                                            "OpusComplexity",
                                            "OpusApplication",
                                            "OpusTagOpt",
                                            "OpusTag",
                                            "AmplifyOpus",
                                            "AmplifyOpusCoeff"};

// Drops the values so that a whole set of keys can be compared at once: a key too many fails a
// test just as a missing one does.
std::set<std::string> KeysOf(const std::map<std::string, std::string>& lines) {
    std::set<std::string> keys;
    for (const auto& [key, value] : lines) keys.insert(key);
    return keys;
}

// Loads a copy of `file`: a path QSettings has not seen, so the values come from the text on
// disk and not from what this process wrote.
AppSettings LoadFromDisk(const fs::path& file, const fs::path& folder) {
    // Counts on across tests for the life of the process, so no two calls produce the same path.
    static int serial = 0;
    const fs::path copy = folder / ("copy-" + std::to_string(++serial) + ".conf");
    // Without an overwrite option copy_file throws when the target exists, so a reused name would
    // stop the test instead of loading stale text. The settings under test must have been saved
    // before this point, or there is nothing to copy.
    fs::copy_file(file, copy);
    AppSettings loaded(copy);
    loaded.Load();
    return loaded;
}

// Loads hand-written INI text through a new file in `dir`. The prefix differs from the one
// LoadFromDisk uses, so both helpers can share a folder although each counts from 1.
AppSettings LoadText(const ScopedFolder& dir, const std::string& text) {
    static int serial = 0;
    const fs::path file = dir / ("edited-" + std::to_string(++serial) + ".conf");
    WriteFile(file, text);
    AppSettings loaded(file);
    loaded.Load();
    return loaded;
}

TEST(AppSettingsUserStore, FreshUserGetsDefaultsAndFirstRunOnlyOnce) {
    const fs::path userFile = test::TestConfigHome() / "Quillmere" / "Tonedeck.conf";
    EXPECT_EQ(AppSettings::UserStoreFile(), userFile);
    // Clears what an earlier run may have left behind; remove does not fail when the file is
    // absent.
    fs::remove(userFile);

    AppSettings settings;
    settings.Load();
    // The right-hand object was never loaded, so it holds the plain member defaults. Loading
    // without a store has to leave exactly those.
    EXPECT_EQ(StoredState(settings), StoredState(AppSettings{}));
    EXPECT_EQ(settings.ID3Tag.useFileNameAsTitle, 1);
    EXPECT_EQ(settings.OGGID3Tag.genre, 255);
    // Has to come before CheckFirstRun, which creates the file by writing its marker.
    EXPECT_FALSE(fs::exists(userFile)) << "loading must not create the store";

    // The first call answers true and stores FirstRun=0; the second finds that marker and answers
    // false. The question therefore changes the store, and asking it twice gives two answers.
    EXPECT_TRUE(settings.CheckFirstRun());
    EXPECT_FALSE(settings.CheckFirstRun());
    EXPECT_EQ(OptionsLines(userFile).at("FirstRun"), "0");

    settings.MP3BitRate = 192;
    ASSERT_TRUE(settings.Save(AppSettings::kSaveOptions));
    // A second object on the same store shows that the bit rate and the marker are both there, not
    // just in the members of the first object.
    AppSettings reloaded;
    reloaded.Load();
    EXPECT_EQ(reloaded.MP3BitRate, 192);
    EXPECT_FALSE(reloaded.CheckFirstRun()) << "saving must keep the first-run marker";
    fs::remove(userFile);
}

TEST(AppSettingsStore, EverySavedValueComesBackFromDiskUnchanged) {
    ScopedFolder dir;
    const fs::path file = dir / "settings.conf";
    AppSettings saved(file);
    // Comma, quotes, semicolon, @ and # can each carry a meaning in the INI text, so they come
    // back intact only if they are escaped or quoted on writing.
    saved.Folder = "/home/ann/Músic, \"live\"; @2024 #1";
    // Outer spaces would be trimmed from an unquoted INI value. The C++ literal yields one
    // backslash before the x, which would read as the start of a hex escape if it were written
    // bare.
    saved.DestSpecifiedFolder = " /srv/out=here\\x ";
    saved.DestOutputFolderOpt = 399;
    saved.CreateDirs = 1;
    saved.BrowseOutputFolder = 0;
    saved.TargetExistsOpt = 33;
    saved.ConvertAllPairs = 1;
    saved.ConvertJobs = 3;
    saved.AutoDestMP3EncodingParam = 0;
    saved.MP3BitRate = 320;
    saved.MP3SampleRate = 48000;
    saved.MP3ChannelMode = 3;
    saved.MP3VbrMode = 1;
    saved.MP3VbrQuality = 0;
    saved.ID3TagOpt = 0;
    saved.ID3Tag.useFileNameAsTitle = 0;
    SetFieldText(saved.ID3Tag.title, std::string(31, 'T'));
    SetFieldText(saved.ID3Tag.artist, "Ärtist, \"x\"\\");  // quoted in the file
    SetFieldText(saved.ID3Tag.year, "1999");
    saved.ID3Tag.genre = 0;  // zero bytes inside the record must survive
    saved.ID3Tag.hasTrack = 1;
    saved.ID3Tag.track = 255;
    saved.AmplifyMP3 = 1;
    // 3000 is the upper limit Load accepts for amplification, and the 10 given to WAV below is the
    // lower one. A value on either limit must come back as it is, not be corrected.
    saved.AmplifyMP3Coeff = 3000;
    saved.AutoDestWAVEncodingParam = 0;
    saved.WAVSampleRate = 8000;
    saved.WAVChannelNum = 1;
    saved.WAVBitsPerSample = 8;
    saved.AmplifyWAV = -1;
    saved.AmplifyWAVCoeff = 10;
    saved.AutoDestOGGEncodingParam = 0;
    saved.OGGBitRate = 96000;
    saved.OGGSampleRate = 22050;
    saved.OGGChannels = 1;
    saved.OGGQualityMode = 1;
    saved.OGGQuality = -1;
    saved.OGGID3TagOpt = 2;
    // The byte 0xFF occurs nowhere in valid UTF-8, so this comment survives only if the record is
    // stored as raw bytes and not converted as text.
    SetFieldText(saved.OGGID3Tag.comment, std::string(31, '\xff'));
    saved.AmplifyOGG = 1;
    saved.AmplifyOGGCoeff = 2999;
    // Set to something other than 0 to show that this member is not saved: the loaded object has 0
    // and the file has no such key.
    saved.LastOptionsPage = 3;

    ASSERT_TRUE(saved.Save(AppSettings::kSaveFolder | AppSettings::kSaveOptions));
    const AppSettings loaded = LoadFromDisk(file, dir.path());
    // Holds although LastOptionsPage is 3 in one object and 0 in the other, so StoredState has to
    // leave that member out.
    EXPECT_EQ(StoredState(loaded), StoredState(saved));
    EXPECT_EQ(TagInfoToBytes(loaded.ID3Tag), TagInfoToBytes(saved.ID3Tag));
    EXPECT_EQ(TagInfoToBytes(loaded.OGGID3Tag), TagInfoToBytes(saved.OGGID3Tag));
    EXPECT_EQ(loaded.LastOptionsPage, 0);

    // Plain INI that a person can read and edit: one group, integers as digits.
    const auto lines = OptionsLines(file);
    EXPECT_EQ(lines.at("OGGBitRate"), "96000");
    EXPECT_EQ(lines.at("AmplifyWAV"), "-1");
    // Starting rfind at position 0 lets it match only at the very front, which makes this a
    // starts-with test.
    EXPECT_EQ(lines.at("OGGID3Tag").rfind("@ByteArray(", 0), 0u);
    EXPECT_EQ(lines.count("LastOptionsPage"), 0u);
}

TEST(AppSettingsStore, MaskSelectsTheValuesWritten) {
    ScopedFolder dir;
    std::set<std::string> everything = kOptionNames;
    everything.insert("Folder");
    // `written` is both the expected result of Save and whether the file exists afterwards. With
    // mask 0 Save selects nothing, returns false and must not leave even an empty file.
    struct Case {
        int mask;
        bool written;
        std::set<std::string> keys;
    };
    const Case cases[] = {
        {0, false, {}},
        {AppSettings::kSaveFolder, true, {"Folder"}},
        {AppSettings::kSaveOptions, true, kOptionNames},
        {AppSettings::kSaveFolder | AppSettings::kSaveOptions, true, everything},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask));
        const fs::path file = dir / ("mask-" + std::to_string(c.mask) + ".conf");
        AppSettings settings(file);
        // Set for every mask, so saving the options alone must leave it out. FirstRun is in none
        // of the expected sets either, as Save does not write that marker.
        settings.Folder = "/music";
        EXPECT_EQ(settings.Save(c.mask), c.written);
        EXPECT_EQ(fs::exists(file), c.written);
        if (c.written) {
            EXPECT_EQ(KeysOf(OptionsLines(file)), c.keys);
        }
    }
}

TEST(AppSettingsStore, SavingOneGroupKeepsTheOtherValuesInTheFile) {
    ScopedFolder dir;
    const fs::path file = dir / "settings.conf";
    WriteFile(file, "[Options]\nFirstRun=0\nMP3BitRate=320\nFolder=/old\n");
    // Load is not called, so this object still has its default MP3BitRate. The 320 in the file
    // survives only if Save writes nothing but the values its mask selects.
    AppSettings settings(file);
    settings.Folder = "/new";
    ASSERT_TRUE(settings.Save(AppSettings::kSaveFolder));
    const auto lines = OptionsLines(file);
    EXPECT_EQ(lines.at("Folder"), "/new");
    EXPECT_EQ(lines.at("MP3BitRate"), "320");
    EXPECT_EQ(lines.at("FirstRun"), "0");
}

TEST(AppSettingsStore, HandEditedValuesAreCorrectedAtLoad) {
    ScopedFolder dir;
    struct Case {
        const char* line;
        // A pointer to member lets each row name the setting it checks, and `loaded.*c.field`
        // reads it from the loaded object. It fits int32_t members only.
        int32_t AppSettings::*field;
        int32_t expected;
    };
    // Two kinds of correction are at work. Amplification moves to the nearer limit, so 5 becomes
    // 10 and 5000 becomes 3000. A mode, version, channel count or job count outside its accepted
    // values is replaced by one fixed value: channel mode 2 and -1 both become 1, and 65 jobs
    // become 0, just as -1 does.
    const Case cases[] = {
        {"AmplifyOGGCoeff=5", &AppSettings::AmplifyOGGCoeff, 10},
        {"AmplifyOGGCoeff=5000", &AppSettings::AmplifyOGGCoeff, 3000},
        {"AmplifyOGGCoeff=10", &AppSettings::AmplifyOGGCoeff, 10},
        {"AmplifyOGGCoeff=3000", &AppSettings::AmplifyOGGCoeff, 3000},
        {"AmplifyMP3Coeff=-2147483648", &AppSettings::AmplifyMP3Coeff, 10},
        {"AmplifyWAVCoeff=3001", &AppSettings::AmplifyWAVCoeff, 3000},
        {"MP3ChannelMode=2", &AppSettings::MP3ChannelMode, 1},
        {"MP3ChannelMode=3", &AppSettings::MP3ChannelMode, 3},
        {"MP3ChannelMode=0", &AppSettings::MP3ChannelMode, 0},
        {"MP3ChannelMode=-1", &AppSettings::MP3ChannelMode, 1},
        {"ID3v2Version=2", &AppSettings::ID3v2Version, 4},
        {"ID3v2Version=3", &AppSettings::ID3v2Version, 3},
        {"OGGChannels=0", &AppSettings::OGGChannels, 2},
        {"OGGChannels=6", &AppSettings::OGGChannels, 2},
        {"OGGChannels=1", &AppSettings::OGGChannels, 1},
        {"WAVChannelNum=3", &AppSettings::WAVChannelNum, 2},
        // Taken as stored: bits per second, and rates nobody offers.
        {"OGGBitRate=96000", &AppSettings::OGGBitRate, 96000},
        {"MP3BitRate=999", &AppSettings::MP3BitRate, 999},
        {"ConvertAllPairs = 1", &AppSettings::ConvertAllPairs, 1},
        {"ConvertJobs = 2", &AppSettings::ConvertJobs, 2},
        {"ConvertJobs=-1", &AppSettings::ConvertJobs, 0},
        {"ConvertJobs=65", &AppSettings::ConvertJobs, 0},
        {"DownmixSurround=1", &AppSettings::DownmixSurround, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const AppSettings loaded = LoadText(dir, std::string("[Options]\n") + c.line + "\n");
        EXPECT_EQ(loaded.*c.field, c.expected);
    }
}

TEST(AppSettingsStore, MalformedValueKeepsItsDefaultAndTheRestStillLoads) {
    ScopedFolder dir;
    const AppSettings defaults;
    // One path rule everywhere: fewer than PATH_MAX bytes, no name longer than NAME_MAX.
    std::string longest;
    while (longest.size() + 1 + 255 < 4096) longest += "/" + std::string(255, 'y');
    // The loop adds 256 bytes a round and stops after fifteen, at 3840, because one more would
    // reach 4096. This adds a slash and a name of 4096 - 3840 = 256 bytes, giving 4097 in total,
    // so both the path and its last name are too long.
    const std::string tooLong = longest + "/" + std::string(4096 - longest.size(), 'x');
    // The numbers include the nearest ones outside int32_t on both sides, and 4294967296, which
    // would turn into 0 if cut to 32 bits. A bare comma makes QSettings return a list instead of
    // one text, hence the rows with "1, 2" and "/a, /b".
    const std::string cases[] = {
        "MP3BitRate=abc",
        "MP3BitRate=",
        "MP3BitRate=12abc",
        "MP3BitRate=1.5",
        "MP3BitRate=0x80",
        "MP3BitRate=2147483648",
        "MP3BitRate=-2147483649",
        "MP3BitRate=4294967296",
        "MP3BitRate=true",
        "MP3BitRate=1, 2",
        "MP3BitRate=@ByteArray(\\x80\\0\\0\\0)",
        "MP3BitRate=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x2\\0\\0)",
        "ID3Tag=@ByteArray(\\x1\\0\\0\\0)",
        "ID3Tag=" + std::string(152, 'a'),
        "Folder=" + tooLong,
        "Folder=@ByteArray(/music)",
        "Folder=/a, /b",
    };
    for (const std::string& line : cases) {
        // Shortened because the row with the long folder runs to over 4000 bytes.
        SCOPED_TRACE(line.substr(0, 60));
        // The bad line stands between two good ones, so a loader that gave up at it, or threw away
        // what came earlier, would miss one of the two 8s checked below.
        const AppSettings loaded =
            LoadText(dir, "[Options]\nWAVBitsPerSample=8\n" + line + "\nOGGSampleRate=8000\n");
        EXPECT_EQ(loaded.MP3BitRate, defaults.MP3BitRate);
        EXPECT_EQ(TagInfoToBytes(loaded.ID3Tag), TagInfoToBytes(defaults.ID3Tag));
        EXPECT_EQ(loaded.Folder, defaults.Folder);
        EXPECT_EQ(loaded.WAVBitsPerSample, 8);
        EXPECT_EQ(loaded.OGGSampleRate, 8000);
    }

    // The counterparts that are accepted: a path whose names have exactly 255 bytes, and the
    // smallest int32_t, one above the -2147483649 refused earlier. In the last check the key is
    // well formed but stands in another group, so it is ignored.
    EXPECT_EQ(LoadText(dir, "[Options]\nFolder=" + longest + "\n").Folder, longest);
    EXPECT_EQ(LoadText(dir, "[Options]\nMP3BitRate=-2147483648\n").MP3BitRate, INT32_MIN);
    EXPECT_EQ(LoadText(dir, "[Other]\nMP3BitRate=320\n").MP3BitRate, defaults.MP3BitRate);
}

TEST(AppSettingsStore, UnusableStoreGivesDefaults) {
    ScopedFolder dir;
    const auto defaults = StoredState(AppSettings{});

    std::string noise;
    // Repeatable noise: 7919 is odd, so any 256 consecutive steps produce each byte value once,
    // and 600 bytes include zeros, line breaks and brackets. It starts with 13, then 252.
    for (int i = 0; i < 600; ++i) noise += static_cast<char>((i * 7919 + 13) % 256);
    // The last text needs its length of 28 spelt out, 3 zero bytes and 25 characters, since a
    // string built from the bare literal would end at the first zero. Two of the texts hold a
    // readable MP3BitRate=320, which must not be picked up.
    const std::string corrupt[] = {
        noise,
        "[Options\nMP3BitRate=320\n",
        std::string("\0\0\0[Options]\nMP3BitRate=320\n", 28),
    };
    for (const std::string& text : corrupt) {
        EXPECT_EQ(StoredState(LoadText(dir, text)), defaults);
    }

    // Something exists at this path but can be neither read nor written as a file. Loading falls
    // back to defaults, whereas Save has to report the failure.
    const fs::path folderInsteadOfFile = dir / "is-a-folder.conf";
    fs::create_directory(folderInsteadOfFile);
    AppSettings fromFolder(folderInsteadOfFile);
    fromFolder.Load();
    EXPECT_EQ(StoredState(fromFolder), defaults);
    EXPECT_TRUE(fromFolder.CheckFirstRun());
    EXPECT_FALSE(fromFolder.Save(AppSettings::kSaveOptions));

    AppSettings missing(dir / "missing.conf");
    missing.Load();
    EXPECT_EQ(StoredState(missing), defaults);
}

TEST(AppSettingsStore, FailedSaveReportsFalseAndWritesNothing) {
    ScopedFolder dir;
    const fs::path notAFolder = dir / "plain-file";
    WriteFile(notAFolder, "x");
    // The parent of this path is a regular file, so settings.conf cannot be created below it.
    // Unlike a folder without write permission, this also fails for root.
    AppSettings settings(notAFolder / "settings.conf");
    EXPECT_FALSE(settings.Save(AppSettings::kSaveFolder | AppSettings::kSaveOptions));
    // Asked twice on purpose: with a writable store the second answer would be false, but here the
    // marker cannot be stored.
    EXPECT_TRUE(settings.CheckFirstRun());
    EXPECT_TRUE(settings.CheckFirstRun()) << "nothing could be marked, so still a first run";
    EXPECT_EQ(ReadFile(notAFolder), "x");
}

TEST(AppSettingsStore, FirstRunMarkerInAnExplicitFile) {
    ScopedFolder dir;
    // Only a stored 0 means the first run is over; a missing file, 1 and 7 all count as a first
    // run.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"[Options]\nFirstRun=1\n", true},
        {"[Options]\nFirstRun=7\n", true},
        {"[Options]\nFirstRun=0\n", false},
    };
    int index = 0;
    for (const auto& [text, firstRun] : cases) {
        SCOPED_TRACE(text);
        // A file of its own per case: QSettings keeps what it read of a file in a cache that
        // a rewrite of the same size within the same second does not invalidate.
        const fs::path file = dir / ("settings-" + std::to_string(index++) + ".conf");
        // For the empty text no file is written, so that case covers a store that does not exist
        // yet.
        if (!text.empty()) WriteFile(file, text);
        AppSettings settings(file);
        EXPECT_EQ(settings.CheckFirstRun(), firstRun);
        // False in every case: either the marker was 0 already or the call before has just stored
        // it, replacing a 1 or 7.
        EXPECT_FALSE(settings.CheckFirstRun());
        EXPECT_EQ(OptionsLines(file).at("FirstRun"), "0");
    }
}

}  // namespace
}  // namespace sonalto
