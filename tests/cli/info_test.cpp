#include <gtest/gtest.h>

#include "cli/cli_test_support.h"

namespace sonalto::test {
namespace {

// The fixture script fixes these: tone.wav is 0.2 s of 16-bit stereo at 22050 Hz, tone.mp3 a
// joint-stereo 64 kbit/s stream that lame resampled to 24000 Hz, tone.ogg a 96 kbit/s stream.
constexpr char kWavColumns[] = "tone.wav\t00:00\t705 kbps\t22050 Hz\tStereo\n";
constexpr char kMp3Columns[] = "tone.mp3\t00:00\t64 kbps\t24000 Hz\tJoint Stereo\n";
constexpr char kOggColumns[] = "tone.ogg\t00:00\t96 kbps\t44100 Hz\tStereo\n";

TEST(CliInfo, PrintsTheListColumnsOfEachFile) {
    ScopedFolder home;
    const CliResult result = RunCli(
        {"info", Fixture("tone.wav"), Fixture("tone.mp3"), Fixture("tone.ogg")}, home.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, std::string(kWavColumns) + kMp3Columns + kOggColumns);
    EXPECT_EQ(result.err, "");
}

// A file that cannot be probed is named with the reason on standard error; the others still print.
TEST(CliInfo, UnreadableFileExitsOneAndTheOthersStillPrint) {
    ScopedFolder home;
    const std::string broken = Fixture("not-audio.wav");
    const CliResult result = RunCli({"info", broken, Fixture("tone.ogg")}, home.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, kOggColumns);
    EXPECT_EQ(result.err, "sonaltix-cli: " + broken + ": not a readable WAV file\n");
}

TEST(CliInfo, JsonHasOneObjectPerPathInInputOrder) {
    ScopedFolder home;
    const std::string wav = Fixture("tone.wav");
    const std::string mp3 = Fixture("tone.mp3");
    const std::string ogg = Fixture("tone.ogg");
    const std::string broken = Fixture("not-audio.wav");
    const std::string missing = home / "missing.ogg";
    const std::string text = Fixture("make-fixtures.sh");
    // The same file twice is probed twice: each path gets its own answer.
    const CliResult result =
        RunCli({"info", "--json", ogg, wav, broken, mp3, missing, text, ogg}, home.path());
    EXPECT_EQ(result.exitCode, 1);
    const std::string oggObject =
        "{\"path\": \"" + ogg +
        "\", \"ok\": true, \"format\": \"ogg\", \"channels\": 2, \"sampleRate\": 44100, "
        "\"bitRate\": 96, \"totalSamples\": 13230, \"seconds\": 0.300, \"length\": \"00:00\", "
        "\"channelText\": \"Stereo\", \"tags\": {}}";
    // The MP3's figures are the row's: 15 frames of 576 samples after lame's Info frame, less
    // the encoder delay and padding that frame states, which is the 0.3 s lame encoded; then how
    // the stream is made. channels is the count, the mode beside it.
    const std::string expected =
        "[\n  " + oggObject + ",\n  {\"path\": \"" + wav +
        "\", \"ok\": true, \"format\": \"wav\", \"channels\": 2, \"sampleRate\": 22050, "
        "\"bitRate\": 705, \"totalSamples\": 4410, \"seconds\": 0.200, \"length\": \"00:00\", "
        "\"channelText\": \"Stereo\", \"tags\": {}},\n  {\"path\": \"" +
        broken + "\", \"ok\": false, \"error\": \"not a readable WAV file\"},\n  {\"path\": \"" +
        mp3 +
        "\", \"ok\": true, \"format\": \"mp3\", \"channels\": 2, \"channelMode\": \"joint "
        "stereo\", \"sampleRate\": 24000, \"bitRate\": 64, \"variableBitRate\": false, "
        "\"totalSamples\": 7200, \"seconds\": 0.300, \"decodedSamples\": 7200, \"layer\": 3, "
        "\"mpegVersion\": \"2\", \"encoderDelay\": 576, \"encoderPadding\": 864, \"length\": "
        "\"00:00\", \"channelText\": \"Joint Stereo\", \"tags\": {}},\n  {\"path\": \"" +
        missing + "\", \"ok\": false, \"error\": \"no such file\"},\n  {\"path\": \"" + text +
        "\", \"ok\": false, \"error\": \"not a supported audio file\"},\n  " + oggObject + "\n]\n";
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, "");

    const CliResult allGood = RunCli({"info", "--json", wav}, home.path());
    EXPECT_EQ(allGood.exitCode, 0);
}

// A variable-bit-rate MP3 without a Xing frame: the average rate and the exact length from its
// frames in the text column and in JSON alike, not the first frame's; the tags a file carries; a
// folder stands for its files; a file that is not what its extension says is refused.
TEST(CliInfo, HeaderScanTagsFoldersAndImpostors) {
    ScopedFolder home;
    const std::string vbr = Fixture("vbr-no-xing.mp3");
    const CliResult plain = RunCli({"info", vbr}, home.path());
    EXPECT_EQ(plain.out, "vbr-no-xing.mp3\t00:00\t120 kbps\t44100 Hz\tJoint Stereo\n");
    const CliResult json = RunCli({"info", "--json", vbr}, home.path());
    EXPECT_NE(json.out.find("\"bitRate\": 120, \"variableBitRate\": true, \"totalSamples\": "
                            "24192, \"seconds\": 0.549, \"decodedSamples\": 24192"),
              std::string::npos)
        << json.out;

    const std::string tagged = std::string(SONALTO_FIXTURES) + "/tags/id3v1-track7-rock.mp3";
    const CliResult tags = RunCli({"info", "--json", tagged}, home.path());
    EXPECT_NE(tags.out.find("\"tags\": {\"title\": \"Caf\xC3\xA9 title\", \"artist\": "
                            "\"Artist\", \"album\": \"Album\", \"year\": \"1987\", \"genre\": "
                            "\"Rock\", \"comment\": \"Comment\", \"track\": \"7\"}"),
              std::string::npos)
        << tags.out;

    const fs::path folder = home / "music";
    fs::create_directories(folder / "sub");
    fs::copy_file(Fixture("tone.ogg"), folder / "sub" / "tone.ogg");
    fs::copy_file(Fixture("tone.wav"), folder / "tone.wav");
    const CliResult listed = RunCli({"info", folder.string()}, home.path());
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, std::string(kWavColumns) + kOggColumns);

    const fs::path impostor = home / "really-a-wav.mp3";
    fs::copy_file(Fixture("tone.wav"), impostor);
    const CliResult refused = RunCli({"info", impostor.string()}, home.path());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "sonaltix-cli: " + impostor.string() + ": not a readable MP3 file\n");
}

// Files whose header does not state their length, as other tools write them: the length is
// counted (a FLAC stream from a pipe), read from the Ogg pages (FLAC in Ogg by ffmpeg), kept to
// what the file holds (a WAV file written to a pipe), or decoded exactly (MP3 streams without
// lame's Info frame, where the column keeps its whole-seconds rule). And an AIFF file's tags.
TEST(CliInfo, LengthsTheHeaderDoesNotStateAndAiffTags) {
    ScopedFolder home;
    const std::string realworld = std::string(SONALTO_FIXTURES) + "/realworld/";
    const struct {
        const char* file;
        const char* figures;
    } cases[] = {
        {"streamed.flac", "\"totalSamples\": 127890, \"seconds\": 2.900, \"length\": \"00:02\""},
        {"ffmpeg_flac.oga", "\"totalSamples\": 127890, \"seconds\": 2.900, \"length\": \"00:02\""},
        {"pipe.wav", "\"totalSamples\": 1200, \"seconds\": 0.150, \"length\": \"00:00\""},
        {"short_no_info.mp3",
         "\"totalSamples\": 17280, \"seconds\": 0.392, \"decodedSamples\": 17280"},
        {"no_info_2_53.mp3",
         "\"totalSamples\": 112896, \"seconds\": 2.560, \"decodedSamples\": 112896"},
    };
    for (const auto& c : cases) {
        const CliResult json = RunCli({"info", "--json", realworld + c.file}, home.path());
        EXPECT_EQ(json.exitCode, 0) << json.err;
        EXPECT_NE(json.out.find(c.figures), std::string::npos) << c.file << ": " << json.out;
    }
    // The bit rate follows from the counted length.
    const CliResult plain = RunCli({"info", realworld + "streamed.flac"}, home.path());
    EXPECT_EQ(plain.out, "streamed.flac\t00:02\t225 kbps\t44100 Hz\tStereo\n");

    const std::string aiff = std::string(SONALTO_FIXTURES) + "/tags/id3-chunk.aifc";
    const CliResult tags = RunCli({"info", "--json", aiff}, home.path());
    EXPECT_NE(tags.out.find("\"tags\": {\"title\": \"Aifc title\", \"artist\": \"One; Two\", "
                            "\"album\": \"Aiff album\", \"year\": \"2003\", \"genre\": "
                            "\"Ambient\", \"comment\": \"Aiff comment\", \"track\": \"4/9\"}"),
              std::string::npos)
        << tags.out;
}

// Linux file names are bytes: quotes, backslashes and control characters are escaped, valid
// UTF-8 passes through, and a byte that is not UTF-8 becomes U+FFFD, so that strict readers take
// the output; the exact bytes come beside it in base64. The text line escapes tab and backslash.
TEST(CliInfo, JsonEscapesAnyFileName) {
    ScopedFolder home;
    const std::string name = "a\"b\\c\td\x01\xC3\xA9\xFF.wav";
    fs::copy_file(Fixture("tone.wav"), home / name);
    const CliResult result = RunCli({"info", "--json", name}, home.path(), home.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(
        result.out.starts_with("[\n  {\"path\": \"a\\\"b\\\\c\\td\\u0001\xC3\xA9\\ufffd.wav\", "
                               "\"pathBase64\": \"YSJiXGMJZAHDqf8ud2F2\", \"ok\": true,"))
        << result.out;

    // A strict JSON reader takes it, and the base64 member gives back the exact bytes.
    const fs::path json = home / "out.json";
    WriteFile(json, result.out);
    ASSERT_TRUE(RequireTool("python3"));
    const CommandResult decoded = RunCommand(
        "python3 -c 'import base64, json, sys; "
        "sys.stdout.buffer.write(base64.b64decode(json.loads(open(sys.argv[1], "
        "encoding=\"utf-8\", errors=\"strict\").read())[0][\"pathBase64\"]))' " +
        ShellQuote(json));
    EXPECT_EQ(decoded.out, name) << decoded.err;

    const CliResult line = RunCli({"info", name}, home.path(), home.path());
    EXPECT_TRUE(line.out.starts_with("a\"b\\\\c\\td\x01\xC3\xA9\xFF.wav\t")) << line.out;
}

// A tab or newline in a file name stays inside its field of a convert line, escaped; a name
// that is valid UTF-8 has no base64 member.
TEST(CliConvertLines, NamesWithTabsAndNewlinesKeepTheirFields) {
    ScopedFolder home;
    const std::string name = "two\tparts\nand a line.wav";
    fs::copy_file(Fixture("tone.wav"), home / name);
    const CliResult result =
        RunCli({"convert", "--defaults", "--to", "ogg", name}, home.path(), home.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string folder = home.path() + "/";  // nothing in it to escape
    EXPECT_EQ(result.out, folder + "two\\tparts\\nand a line.wav\ttwo\\tparts\\nand a line.ogg\t" +
                              folder + "two\\tparts\\nand a line.ogg\n");
    EXPECT_TRUE(fs::exists(home / "two\tparts\nand a line.ogg"));

    const CliResult json =
        RunCli({"convert", "--json", "--defaults", "--to", "ogg", name}, home.path(), home.path());
    EXPECT_EQ(json.out.find("Base64"), std::string::npos) << json.out;
    EXPECT_TRUE(json.out.starts_with("{\"source\": \"" + folder +
                                     "two\\tparts\\nand a line.wav\", \"status\""))
        << json.out;
}

}  // namespace
}  // namespace sonalto::test
