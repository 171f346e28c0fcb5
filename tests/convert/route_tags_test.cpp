#include <gtest/gtest.h>

#include "convert/routes.h"
#include "route_support.h"

namespace sonalto {
namespace {

using test::Fixture;
using test::ReadFile;
using test::RecordingMonitor;
using test::RunCommand;
using test::ScopedFolder;
using test::ShellQuote;

std::string Comments(const std::string& oggPath) {
    return RunCommand("vorbiscomment -l " + ShellQuote(oggPath)).out;
}

// The last 128 bytes of a file when they are an ID3v1 block, else "".
std::string Id3v1Of(const std::string& path) {
    const std::string bytes = ReadFile(path);
    if (bytes.size() < 128 || bytes.compare(bytes.size() - 128, 3, "TAG") != 0) return "";
    return bytes.substr(bytes.size() - 128);
}

std::string Field(const std::string& block, std::size_t at, std::size_t size) {
    const std::string field = block.substr(at, size);
    return field.substr(0, field.find('\0'));
}

TEST(RouteTags, OggSourceCarriesItsSevenTextsToOgg) {
    ASSERT_TRUE(test::RequireTool("vorbiscomment"));
    ScopedFolder out;
    RecordingMonitor monitor;
    AppSettings settings;  // OGGID3TagOpt 1: the source's tags
    ASSERT_EQ(ConvertOggToOgg(settings, Fixture("tagged.ogg"), out / "t.ogg", monitor), 1);
    EXPECT_EQ(Comments(out / "t.ogg"),
              "TITLE=Tagged Title\nARTIST=Some Artist\nALBUM=Some Album\nDATE=1999\n"
              "GENRE=Rock\nCOMMENT=A comment\nTRACKNUMBER=03/12\n");

    settings.OGGID3TagOpt = 2;
    ASSERT_EQ(ConvertOggToOgg(settings, Fixture("tagged.ogg"), out / "none.ogg", monitor), 1);
    EXPECT_EQ(Comments(out / "none.ogg"), "");
}

TEST(RouteTags, Mp3SourceCarriesItsId3v1BlockToOgg) {
    ASSERT_TRUE(test::RequireTool("vorbiscomment"));
    ScopedFolder out;
    RecordingMonitor monitor;
    AppSettings settings;
    ASSERT_EQ(ConvertMp3ToOgg(settings, Fixture("id3v1_44100.mp3"), out / "t.ogg", monitor), 1);
    EXPECT_EQ(Comments(out / "t.ogg"),
              "TITLE=Mp3 Title\nARTIST=Mp3 Artist\nALBUM=Mp3 Album\nDATE=2001\nGENRE=Jazz\n"
              "COMMENT=Mp3 comment\nTRACKNUMBER=7\n");
    // A source without the block gives no comments.
    ASSERT_EQ(ConvertMp3ToOgg(settings, Fixture("stereo_22050.mp3"), out / "u.ogg", monitor), 1);
    EXPECT_EQ(Comments(out / "u.ogg"), "");
}

TEST(RouteTags, Id3v1BlockOfMp3Targets) {
    ScopedFolder out;
    RecordingMonitor monitor;
    AppSettings settings;  // ID3TagOpt 1

    ASSERT_EQ(ConvertOggToMp3(settings, Fixture("tagged.ogg"), out / "ogg.mp3", monitor), 1);
    const std::string fromOgg = Id3v1Of(out / "ogg.mp3");
    ASSERT_FALSE(fromOgg.empty());
    EXPECT_EQ(Field(fromOgg, 3, 30), "Tagged Title");
    EXPECT_EQ(Field(fromOgg, 93, 4), "1999");
    EXPECT_EQ(fromOgg[125], '\0');
    EXPECT_EQ(fromOgg[126], 3);            // "03/12"
    EXPECT_EQ(uint8_t(fromOgg[127]), 17);  // Rock

    // Every pair: an MP3 source's block is carried as it is; a WAV source carries nothing.
    ASSERT_EQ(ConvertFile(FORMAT_MP3, FORMAT_MP3, settings, Fixture("id3v1_44100.mp3"), out / "mp3.mp3", monitor), 1);
    EXPECT_EQ(Id3v1Of(out / "mp3.mp3"), Id3v1Of(Fixture("id3v1_44100.mp3")));
    ASSERT_EQ(ConvertFile(FORMAT_WAV, FORMAT_MP3, settings, Fixture("mono_22050.wav"), out / "wav.mp3", monitor), 1);
    EXPECT_EQ(Id3v1Of(out / "wav.mp3"), "");

    // The fixed tag, titled from the source's file name.
    settings.ID3TagOpt = 0;
    settings.ID3Tag.useFileNameAsTitle = 1;
    ASSERT_EQ(ConvertFile(FORMAT_WAV, FORMAT_MP3, settings, Fixture("mono_22050.wav"), out / "fixed.mp3", monitor), 1);
    EXPECT_EQ(Field(Id3v1Of(out / "fixed.mp3"), 3, 30), "mono_22050");

    settings.ID3TagOpt = 2;
    ASSERT_EQ(ConvertOggToMp3(settings, Fixture("tagged.ogg"), out / "none.mp3", monitor), 1);
    EXPECT_EQ(Id3v1Of(out / "none.mp3"), "");
}

}  // namespace
}  // namespace sonalto
