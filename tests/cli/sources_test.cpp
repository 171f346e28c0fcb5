// The sources read only, seen from the command line: info names the real format of an Ogg file,
// a folder of FLAC and Opus files converts, refusals keep their reasons, and --help lists them.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_test_support.h"

namespace sonalto {
namespace {

using test::RunCli;
using test::ScopedFolder;

// SONALTO_FIXTURES is a macro and must expand to something std::string can be built from.
std::string Source(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/sources/" + name;
}

TEST(CliSources, InfoNamesWhatAnOggFileHolds) {
    ScopedFolder home;
    const test::CliResult info = RunCli({"info", "--json", Source("flac_in_ogg.oga"),
                                         Source("opus_in_ogg.oga"), Source("stereo16.aiff")},
                                        home.path());
    EXPECT_EQ(info.exitCode, 0) << info.err;
    // The first two inputs share the .oga ending, so the ending cannot tell flac from opus. The
    // text spans neighbouring keys, so their order and spacing are checked too.
    EXPECT_NE(info.out.find("\"format\": \"flac\", \"channels\": 2, \"sampleRate\": 44100"),
              std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("\"tags\": {\"title\": \"Ogg Flac\"}"), std::string::npos);
    EXPECT_NE(info.out.find("\"format\": \"opus\", \"channels\": 1, \"sampleRate\": 48000"),
              std::string::npos);
    EXPECT_NE(info.out.find("\"format\": \"aiff\""), std::string::npos);
}

TEST(CliSources, AFolderOfFlacAndOpusFilesConverts) {
    ScopedFolder home;
    ScopedFolder music;
    // Each copy gets its own base name, because the targets land in one folder and keep only that
    // name.
    std::filesystem::copy_file(Source("tagged16_stereo.flac"), music / "a.flac");
    std::filesystem::copy_file(Source("mono_24k.opus"), music / "b.opus");
    std::filesystem::copy_file(Source("opus_in_ogg.oga"), music / "c.oga");
    std::filesystem::copy_file(Source("mono24.aifc"), music / "d.aifc");
    // The explicit length 6 keeps the zero byte, where a plain literal would end. After 6 + 20
    // header bytes come a segment count of 1 and a segment length of 0x10, which is 16, the length
    // of the text that follows; the two must change together.
    test::WriteFile(music / "e.oga", std::string("OggS\0\x02", 6) + std::string(20, '\0') +
                                         "\x01\x10" + "Speex   1.2rc1xx");
    ScopedFolder out;
    const test::CliResult run =
        RunCli({"convert", "--to", "mp3", "--out", out.path(), music.path()}, home.path());
    // One failed file makes the exit code 1 but does not stop the others, as the four targets
    // below show.
    EXPECT_EQ(run.exitCode, 1);  // the Speex file fails
    EXPECT_EQ(test::FolderEntries(out.path()),
              (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3", "d.mp3"}));
    EXPECT_NE(run.out.find("Speex in Ogg is not supported"), std::string::npos) << run.out;
}

TEST(CliSources, HelpSaysWhichSourcesAreRead) {
    ScopedFolder home;
    const test::CliResult help = RunCli({"--help"}, home.path());
    for (const char* name : {"FLAC (.flac)", "Opus (.opus)", ".oga", "AIFF-C", ".w64", "RF64"}) {
        EXPECT_NE(help.out.find(name), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace sonalto
