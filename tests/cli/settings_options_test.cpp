/*
 * Runs the command-line program on small tone files and checks that setting options are either
 * refused with a useful message or show up in the converted target. Most conversions go through
 * Music, which copies a fixture into a home of its own and passes --defaults, so cases share
 * neither files nor saved settings. Targets are read back with ffprobe, the info command or their
 * first bytes. The last two tests write a settings store under the home by hand, to tell stored
 * values from built-in ones.
 */
#include <gtest/gtest.h>

#include "cli/cli_test_support.h"

namespace sonalto::test {
namespace {

// A tone beside which conversions write, in a home of its own.
struct Music {
    // Must stay the first member: folder reads home.path() in its initialiser, source is built
    // from folder, and members are initialised in declaration order.
    ScopedFolder home;
    fs::path folder = fs::path(home.path()) / "music";
    fs::path source;

    // The default fixture suits targets other than ogg. An ogg target needs tone.wav, since the
    // target takes the source's folder and base name and would otherwise be the same path.
    explicit Music(const std::string& fixture = "tone.ogg") : source(folder / fixture) {
        fs::create_directories(folder);
        fs::copy_file(Fixture(fixture), source);
    }

    // The source path goes last and no --out is passed, so the target appears in folder next to
    // the source. --defaults is part of the call, so a test about saved settings has to build its
    // own arguments.
    CliResult Convert(const std::string& to, const std::vector<std::string>& options) const {
        std::vector<std::string> args{"convert", "-q", "--defaults", "--to", to};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(source.string());
        return RunCli(args, home.path());
    }
};

// A value the store would correct, or one no encoder takes, is refused with exit 2 and the
// values allowed, and nothing is written.
TEST(CliSettings, RefusedValuesNameWhatIsAllowedAndWriteNothing) {
    struct Case {
        const char* to;
        std::vector<std::string> options;
        const char* mentions;
    };
    // Many rows sit just outside a limit: a title of 32 bytes where 31 fit, track 256 where 255 is
    // the highest, Opus bit rates 5 and 257 around 6 to 256. Rows that pass -b, -r or -c expect
    // the long name back, so -b 100 is reported as '--bitrate 100'. OGGBitRate is in bit/s, unlike
    // -b, so 96 is refused there with a hint at 96000.
    const Case cases[] = {
        {"ogg", {"--set", "AmplifyOGGCoeff=5"}, "expected a whole number from 10 to 3000"},
        {"ogg", {"--set", "OGGChannels=6"}, "expected 1 or 2"},
        {"wav", {"--set", "WAVBitsPerSample=20"}, "or -32 (32-bit float)"},
        {"mp3", {"--set", "MP3ChannelMode=2"}, "0 (stereo), 1 (joint stereo) or 3 (mono)"},
        {"mp3", {"--set", "MP3BitRate=100"}, "224, 256 or 320 (kbit/s)"},
        {"ogg", {"--set", "OGGBitRate=96"}, "96 kbit/s is 96000"},
        {"ogg", {"--set", "Nonsense=1"}, "unknown setting \"Nonsense\""},
        {"ogg", {"-b", "100"}, "'--bitrate 100': expected one of 8, 16,"},
        {"wav", {"-b", "96"}, "WAV targets have no bit rate"},
        {"ogg", {"-r", "12345"}, "'--rate 12345': expected one of 8000, 11025,"},
        {"wav", {"-c", "6"}, "'--channels 6': expected 1 or 2"},
        {"wav", {"--bits", "20"}, "expected one of 8, 16, 24, 32, float (bits)"},
        {"flac", {"--bits", "8"}, "expected one of 16, 24 (bits)"},
        {"ogg", {"--bits", "8"}, "OGG targets have no sample width"},
        {"flac", {"--compression", "9"}, "expected a compression level from 0 (fastest) to 8"},
        {"mp3", {"--compression", "5"}, "MP3 targets have no compression level"},
        {"mp3", {"--level", "5"}, "'--level 5': expected a whole number from 10 to 3000"},
        {"wav", {"--tag", "none"}, "WAV targets have no tag"},
        {"ogg", {"--tag", "none", "--title", "x"}, "'--title x': cannot be combined with"},
        {"ogg", {"--track", "256"}, "expected a track number from 1 to 255, or 0 for none"},
        {"ogg", {"--genre", "Nope"}, "expected an ID3 genre name"},
        {"ogg", {"--title", std::string(32, 't')}, "expected at most 31 bytes"},
        {"ogg", {"--id3v2", "3"}, "only MP3 targets have an ID3v2 tag"},
        {"mp3", {"--id3v2", "2"}, "'--id3v2 2': expected 3 or 4"},
        {"ogg",
         {"--quality", "11"},
         "'--quality 11': expected an OGG quality, a whole number "
         "from -1 to 10"},
        {"ogg", {"--quality", "2.5"}, "'--quality 2.5': expected an OGG quality"},
        {"ogg", {"--quality", "V2"}, "'--quality V2': expected an OGG quality"},
        {"mp3", {"--quality", "V10"}, "'--quality V10': expected an MP3 VBR quality from V0"},
        {"mp3", {"--quality", "-1"}, "'--quality -1': expected an MP3 VBR quality"},
        {"mp3", {"--quality", "V"}, "'--quality V': expected an MP3 VBR quality"},
        {"wav", {"--quality", "3"}, "WAV targets have no quality"},
        {"mp3", {"--set", "MP3VbrQuality=10"}, "expected a whole number from 0 to 9"},
        {"opus", {"-b", "5"}, "'--bitrate 5': expected 6 to 256 (kbit/s)"},
        {"opus", {"-b", "257"}, "'--bitrate 257': expected 6 to 256 (kbit/s)"},
        {"opus", {"-r", "44100"}, "Opus targets have no sample rate of their own"},
        {"opus", {"--quality", "3"}, "Opus targets have no quality"},
        {"opus", {"--set", "OpusRateControl=3"}, "0 (vbr), 1 (constrained vbr) or 2 (cbr)"},
        {"opus", {"--set", "OpusComplexity=11"}, "expected a whole number from 0 to 10"},
        {"opus", {"--set", "OpusApplication=2"}, "0 (audio) or 1 (voice)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.front() + " " + c.options.back());
        // A new folder for each row, so a target wrongly written by one row cannot cause a failure
        // in the next.
        const Music music;
        const CliResult result = music.Convert(c.to, c.options);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        // The whole listing is compared, so a partial file left beside the source fails the test
        // as a finished target would.
        EXPECT_EQ(FolderEntries(music.folder), std::vector<std::string>{"tone.ogg"});
    }
}

// Plain options reach the target, turning Auto off where they need to.
TEST(CliSettings, PlainOptionsSetTheTargetFormatsFields) {
    ASSERT_TRUE(RequireTool("ffprobe"));
    struct Case {
        const char* to;
        std::vector<std::string> options;
        std::vector<std::pair<std::string, std::string>> probes;  // ffprobe entry, value
    };
    // Expected values are the text ffprobe prints, so rates are in bit/s: --bitrate=64 is expected
    // as 64000. Genres are matched without regard to case, and rock comes back as Rock.
    const Case cases[] = {
        {"ogg",
         {"-b", "64", "-r", "22050", "-c", "1"},
         {{"stream=sample_rate", "22050"}, {"stream=channels", "1"}, {"stream=bit_rate", ""}}},
        {"mp3",
         {"--bitrate=64", "--rate", "22050", "--channels", "1"},
         {{"stream=sample_rate", "22050"}, {"stream=channels", "1"}, {"stream=bit_rate", "64000"}}},
        {"wav",
         {"--bits", "8", "-r", "8000"},
         {{"stream=sample_rate", "8000"},
          {"stream=bits_per_sample", "8"},
          {"stream=channels", "2"}}},
        {"wav",
         {"--bits", "24", "--no-dither"},
         {{"stream=codec_name", "pcm_s24le"}, {"stream=bits_per_sample", "24"}}},
        {"wav", {"--bits", "32"}, {{"stream=codec_name", "pcm_s32le"}}},
        {"wav", {"--bits", "float"}, {{"stream=codec_name", "pcm_f32le"}}},
        {"ogg",
         {"--title", "Intro", "--artist", "The Band", "--genre", "rock", "--track", "3"},
         {{"stream_tags=title", "Intro"},
          {"stream_tags=artist", "The Band"},
          {"stream_tags=genre", "Rock"},
          {"stream_tags=track", "3"}}},
        // TagLib's spelling of a genre is taken, and the tag carries this program's name for it.
        {"ogg", {"--genre", "psychedelic"}, {{"stream_tags=genre", "Psychadelic"}}},
        {"ogg", {"--genre", "Bebop"}, {{"stream_tags=genre", "Bebob"}}},
        {"mp3",
         {"--title", "Intro", "--track", "0"},
         {{"format_tags=title", "Intro"}, {"format_tags=track", ""}}},
        {"mp3", {"--tag", "none"}, {{"format_tags=title", ""}}},
        // An ID3v2.3 tag in UTF-16, which ffprobe reads as well as the 2.4 one.
        {"mp3", {"--id3v2", "3", "--title", "Ωδή"}, {{"format_tags=title", "Ωδή"}}},
        // Quality mode, with the configured rate; Vorbis states the quality's nominal rate, and a
        // later bit rate goes back to bit-rate mode.
        {"mp3", {"--quality", "v2", "-r", "32000"}, {{"stream=sample_rate", "32000"}}},
        {"mp3", {"--quality", "9"}, {{"stream=sample_rate", "44100"}}},
        {"ogg", {"--quality", "-1"}, {{"stream=bit_rate", "45000"}}},
        {"ogg", {"--quality", "10", "-b", "96"}, {{"stream=bit_rate", "96000"}}},
        // Opus is always 48 kHz; -b is kbit/s for the whole stream.
        {"opus",
         {"-b", "48", "-c", "1", "--set", "OpusRateControl=2"},
         {{"stream=sample_rate", "48000"}, {"stream=channels", "1"}}},
        {"opus",
         {"--title", "Intro", "--track", "3"},
         {{"stream_tags=title", "Intro"}, {"stream_tags=track", "3"}}},
        {"opus", {"--tag", "none"}, {{"stream_tags=title", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.to) + " " + c.options.front());
        // A source of another format, so the target does not meet it.
        const Music music(c.to == std::string("ogg") ? "tone.wav" : "tone.ogg");
        const CliResult result = music.Convert(c.to, c.options);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const fs::path target = music.folder / (std::string("tone.") + c.to);
        for (const auto& [entry, value] : c.probes) {
            // Only the bit rate may be left open this way. An empty tag value goes on to the
            // comparison below, where it means that ffprobe must report no such tag, as for
            // --track 0.
            if (entry == "stream=bit_rate" && value.empty()) continue;  // Vorbis: nominal only
            EXPECT_EQ(Ffprobe(target, entry), value) << entry;
        }
        // The title reads the same from either tag version, so the version is taken from the file
        // itself: an ID3v2 tag opens with ID3 and then its major version byte. The expected 3 is
        // fixed, and the check runs only when --id3v2 is the row's first option.
        if (c.options.front() == "--id3v2") {
            EXPECT_EQ(ReadFile(target).substr(0, 4), "ID3\x03");
        }
    }
}

// A target made in quality mode lists its average bit rate, as the list row shows it, not one
// frame's rate or the nominal 0 of a Vorbis stream without one.
TEST(CliSettings, AQualityTargetListsItsAverageBitRate) {
    ASSERT_TRUE(RequireTool("ffprobe"));
    const struct {
        const char* to;
        const char* quality;
    } cases[] = {{"mp3", "V2"}, {"mp3", "V9"}, {"ogg", "6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.to) + " " + c.quality);
        const Music music(c.to == std::string("ogg") ? "tone.wav" : "tone.ogg");
        const CliResult converted = music.Convert(c.to, {"--quality", c.quality});
        ASSERT_EQ(converted.exitCode, 0) << converted.err;
        const fs::path target = music.folder / (std::string("tone.") + c.to);
        const CliResult info = RunCli({"info", target.string()}, music.home.path());
        ASSERT_EQ(info.exitCode, 0) << info.err;
        // Cuts the rate out of a tab-separated row. For a cell "705 kbps" this is the position of
        // the space after 705; rfind then steps back to the tab in front of the cell, and adding 1
        // leaves just the digits for stoi.
        const std::size_t kbps = info.out.find(" kbps");
        ASSERT_NE(kbps, std::string::npos) << info.out;
        const std::size_t start = info.out.rfind('\t', kbps) + 1;
        const int listed = std::stoi(info.out.substr(start, kbps - start));
        // ffprobe answers in bit/s and info lists kbit/s, hence the division. The format entry is
        // the rate of the file as a whole, not of one stream.
        const double probed = std::stod(Ffprobe(target, "format=bit_rate")) / 1000;
        // Needed beside the next check: if the probe were 0 too, the margin would be 0 and a
        // listed 0 would pass.
        EXPECT_GT(listed, 0);
        // The margin is 12 percent of the probed rate: at 100 kbit/s, 88 to 112 is accepted.
        EXPECT_NEAR(listed, probed, probed * 0.12) << info.out;
    }
}

// --set changes exactly the field it names: the same two options in either order give the same
// tag.
TEST(CliSettings, SetOptionsInEitherOrderGiveTheSameTarget) {
    ASSERT_TRUE(RequireTool("ffprobe"));
    const std::vector<std::string> first{"--set", "OGGID3Tag.useFileNameAsTitle=1"};
    // Setting names are matched without regard to case; one that was not recognised would end the
    // run with exit 2.
    const std::vector<std::string> second{"--set", "oggid3tag.title=Given"};
    std::string titles[2];
    for (int order = 0; order < 2; ++order) {
        const Music music("tone.wav");
        std::vector<std::string> options{"--set", "OGGID3TagOpt=0"};
        const auto& a = order == 0 ? first : second;
        const auto& b = order == 0 ? second : first;
        options.insert(options.end(), a.begin(), a.end());
        options.insert(options.end(), b.begin(), b.end());
        const CliResult result = music.Convert("ogg", options);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        titles[order] = Ffprobe(music.folder / "tone.ogg", "stream_tags=title");
    }
    // Equality alone would also hold if both titles were empty, so the value is pinned as well.
    // The flag wins over title=Given even when the title is set last.
    EXPECT_EQ(titles[0], "tone");  // the file name, as useFileNameAsTitle says
    EXPECT_EQ(titles[1], titles[0]);
}

// --defaults ignores what the window saved; without it the window's settings apply.
TEST(CliSettings, DefaultsIgnoreTheWindowsSettings) {
    ASSERT_TRUE(RequireTool("ffprobe"));
    for (const bool defaults : {false, true}) {
        SCOPED_TRACE(defaults);
        const Music music;
        const fs::path store = fs::path(music.home.path()) / ".config/Quillmere/Tonedeck.conf";
        // The Auto switch is stored as 0 together with the rate, the same state that --bits leaves
        // behind for WAV.
        WriteFile(store, "[Options]\nAutoDestWAVEncodingParam=0\nWAVSampleRate=8000\n");
        // Built by hand because Convert would pass --defaults in both rounds.
        std::vector<std::string> args{"convert", "-q", "--to", "wav", music.source.string()};
        if (defaults) args.insert(args.begin() + 1, "--defaults");
        const CliResult result = RunCli(args, music.home.path());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::string rate = Ffprobe(music.folder / "tone.wav", "stream=sample_rate");
        // One check serves both rounds: without --defaults the rate must be 8000, with it anything
        // but 8000.
        EXPECT_EQ(rate == "8000", !defaults) << rate;
    }
}

// `settings` lists every stored name with the value in force from the store, a settings file and
// --set; a settings file's unusable keys are named on standard error.
TEST(CliSettings, SettingsCommandShowsTheValuesInForce) {
    ScopedFolder home;
    const fs::path store = fs::path(home.path()) / ".config/Quillmere/Tonedeck.conf";
    // 192 differs from the built-in 128 that the --defaults run below shows, so the two cannot be
    // confused.
    WriteFile(store, "[Options]\nMP3BitRate=192\n");
    // One run mixes three origins: MP3BitRate from the store, OGGBitRate from --set under a
    // lower-case name, and the WAV width from a plain option.
    const CliResult plain = RunCli(
        {"settings", "--set", "oggbitrate=96000", "--to", "wav", "--bits", "8"}, home.path());
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    // The columns checked are name, value, unit and allowed values; a setting without a unit
    // leaves two tabs in a row. The newline in front ties the name to the start of a line, so a
    // longer name ending in MP3BitRate does not match.
    EXPECT_NE(plain.out.find("\nMP3BitRate\t192\tkbit/s\tone of 8, 16,"), std::string::npos);
    EXPECT_NE(plain.out.find("\nOGGBitRate\t96000\tbit/s\t"), std::string::npos);
    EXPECT_NE(plain.out.find("\nWAVBitsPerSample\t8\tbits\tone of 8 (8-bit), 16 (16-bit), 24 "
                             "(24-bit), 32 (32-bit) or -32 (32-bit float)\t"),
              std::string::npos)
        << plain.out;
    // No option names this field; --bits 8 with --to wav cleared it.
    EXPECT_NE(plain.out.find("\nAutoDestWAVEncodingParam\t0\t"), std::string::npos);
    EXPECT_NE(plain.out.find("\nOGGID3Tag.track\t0\t\ta whole number from 0 to 255\t"),
              std::string::npos);
    // --compression leaves Auto mode on; --bits turns it off, as for WAV.
    const CliResult flac =
        RunCli({"settings", "--to", "flac", "--compression", "8", "--set", "FLACTag.artist=Ann"},
               home.path());
    EXPECT_NE(flac.out.find("\nFLACCompression\t8\t\ta whole number from 0 to 8\t"),
              std::string::npos)
        << flac.out;
    EXPECT_NE(flac.out.find("\nAutoDestFLACEncodingParam\t1\t"), std::string::npos);
    EXPECT_NE(flac.out.find("\nFLACTag.artist\tAnn\t"), std::string::npos);
    const CliResult wide = RunCli({"settings", "--to", "flac", "--bits", "24"}, home.path());
    EXPECT_NE(wide.out.find("\nFLACBitsPerSample\t24\tbits\t16 or 24\t"), std::string::npos)
        << wide.out;
    EXPECT_NE(wide.out.find("\nAutoDestFLACEncodingParam\t0\t"), std::string::npos);
    const CliResult id3v2 = RunCli({"settings", "--to", "mp3", "--id3v2", "3"}, home.path());
    EXPECT_NE(id3v2.out.find("\nID3v2Version\t3\t\t3 (2.3) or 4 (2.4)\t"), std::string::npos)
        << id3v2.out;
    // Back to the first run: nothing there touched the quality fields, so these are the built-in
    // values, with both quality modes off.
    EXPECT_NE(plain.out.find("\nOGGQualityMode\t0\t\t0 or 1\t"), std::string::npos);
    EXPECT_NE(plain.out.find("\nOGGQuality\t3\t\ta whole number from -1 to 10\t"),
              std::string::npos);
    EXPECT_NE(plain.out.find("\nMP3VbrMode\t0\t\t0 or 1\t"), std::string::npos);
    EXPECT_NE(plain.out.find("\nMP3VbrQuality\t2\t\ta whole number from 0 to 9\t"),
              std::string::npos);
    // One line per name: 63 stored values, four tags of nine parts each less the four records.
    EXPECT_EQ(std::count(plain.out.begin(), plain.out.end(), '\n'), 63 + 36);
    EXPECT_NE(plain.out.find("\nVerifyTargets\t1\t\tone of 0 (none), 1 (lossless targets) or 2 "
                             "(every target)\t"),
              std::string::npos)
        << plain.out;

    // The store still holds 192 at this point, so 128 in the output shows that --defaults skipped
    // it. Numbers appear bare and text in quotes, and Folder has to be the first key.
    const CliResult json = RunCli({"settings", "--json", "--defaults"}, home.path());
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_TRUE(json.out.starts_with("{\n  \"Folder\": {\"value\": \"\", ")) << json.out;
    EXPECT_NE(json.out.find("\"MP3BitRate\": {\"value\": 128, \"unit\": \"kbit/s\""),
              std::string::npos);

    const fs::path file = fs::path(home.path()) / "bad.ini";
    // Mistakes that --set refuses with exit 2 only draw warnings when they come from a file: the
    // run succeeds, and 5, below the range 10 to 3000, is brought up to 10.
    WriteFile(file, "[Options]\nAmplifyOGGCoeff=5\nBogus=1\n");
    const CliResult warned = RunCli({"settings", "--settings", file.string()}, home.path());
    EXPECT_EQ(warned.exitCode, 0);
    EXPECT_NE(warned.err.find("AmplifyOGGCoeff=5: expected a whole number from 10 to 3000 "
                              "(percent); in force: 10"),
              std::string::npos)
        << warned.err;
    EXPECT_NE(warned.err.find("Bogus: unknown setting"), std::string::npos);
    // 50 is within the range; what is reported is the missing group header.
    WriteFile(file, "AmplifyOGGCoeff=50\n");
    EXPECT_NE(RunCli({"settings", "--settings", file.string()}, home.path())
                  .err.find("has no [Options] group"),
              std::string::npos);
}

}  // namespace
}  // namespace sonalto::test
