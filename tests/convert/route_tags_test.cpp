#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "convert/pcm_source.h"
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

std::string TagFixture(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/tags/" + name;
}

// Prints a file's tags as mutagen reads them, one line each: the ID3v2 version, then each
// frame or comment as KEY=value, with a picture as its MIME type, picture type and the SHA-1 of
// its data, so that pictures compare across formats.
constexpr const char* kDumpTagsScript = R"(
import base64, hashlib, sys
import mutagen
from mutagen.flac import Picture
def picture(mime, kind, data):
    return "%s %d %s" % (mime, kind, hashlib.sha1(data).hexdigest())
f = mutagen.File(sys.argv[1])
if f.tags is None:
    sys.exit(0)
if hasattr(f.tags, "version"):
    print("ID3v2.%d" % f.tags.version[1])
    for frame in f.tags.values():
        if frame.FrameID == "APIC":
            print("APIC=" + picture(frame.mime, frame.type, frame.data))
        elif frame.FrameID == "COMM":
            print("COMM=" + frame.text[0])
        elif frame.FrameID not in ("TSSE", "TLEN"):
            print(frame.FrameID + "=" + str(frame.text[0]))
else:
    for key, value in f.tags:
        if key.upper() == "METADATA_BLOCK_PICTURE":
            p = Picture(base64.b64decode(value))
            value = picture(p.mime, p.type, p.data)
        print(key.upper() + "=" + value)
)";

// The tags of a file as mutagen reads them, sorted.
std::vector<std::string> TagLines(const ScopedFolder& dir, const std::string& path) {
    return test::ScriptLines(dir, kDumpTagsScript, path);
}

// The length of a source as its decoder delivers it, which the target must keep.
double DecodedSeconds(FormatCode format, const std::string& path) {
    const auto source = MakeSource(format);
    if (!source || !source->Open(path)) return -1;
    std::vector<int16_t> left(kMaxChunkSamples), right(kMaxChunkSamples);
    PcmChunk chunk{};
    chunk.left = left.data();
    chunk.right = right.data();
    long samples = 0;
    while (source->Read(chunk) == ReadOutcome::Samples) samples += chunk.count;
    return double(samples) / source->Format().sampleRate;
}

// The audio of a file as ffmpeg decodes it: 16-bit samples.
std::string DecodedByFfmpeg(const std::string& path) {
    return RunCommand("ffmpeg -v error -i " + ShellQuote(path) + " -f s16le -").out;
}

// The line of `lines` that starts with `key` and "=", or "".
std::string Line(const std::vector<std::string>& lines, const std::string& key) {
    for (const std::string& line : lines) {
        if (line.starts_with(key + "=")) return line;
    }
    return "";
}

TEST(RouteTags, OggSourceCarriesEveryCommentToOgg) {
    ASSERT_TRUE(test::RequireTool("vorbiscomment"));
    ScopedFolder out;
    RecordingMonitor monitor;
    AppSettings settings;  // OGGID3TagOpt 1: the source's tags
    ASSERT_EQ(ConvertOggToOgg(settings, Fixture("tagged.ogg"), out / "t.ogg", monitor), 1);
    EXPECT_EQ(Comments(out / "t.ogg"),
              "title=Lower case first\nTITLE=Tagged Title\nARTIST=Some Artist\n"
              "ALBUM=Some Album\nDATE=1999\nGENRE=Rock\nCOMMENT=A comment\n"
              "TRACKNUMBER=03/12\nENCODER_NOTE=not carried\n");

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
    ASSERT_EQ(ConvertFile(FORMAT_MP3, FORMAT_MP3, settings, Fixture("id3v1_44100.mp3"),
                          out / "mp3.mp3", monitor),
              1);
    EXPECT_EQ(Id3v1Of(out / "mp3.mp3"), Id3v1Of(Fixture("id3v1_44100.mp3")));
    ASSERT_EQ(ConvertFile(FORMAT_WAV, FORMAT_MP3, settings, Fixture("mono_22050.wav"),
                          out / "wav.mp3", monitor),
              1);
    EXPECT_EQ(Id3v1Of(out / "wav.mp3"), "");

    // The fixed tag, titled from the source's file name.
    settings.ID3TagOpt = 0;
    settings.ID3Tag.useFileNameAsTitle = 1;
    ASSERT_EQ(ConvertFile(FORMAT_WAV, FORMAT_MP3, settings, Fixture("mono_22050.wav"),
                          out / "fixed.mp3", monitor),
              1);
    EXPECT_EQ(Field(Id3v1Of(out / "fixed.mp3"), 3, 30), "mono_22050");

    settings.ID3TagOpt = 2;
    ASSERT_EQ(ConvertOggToMp3(settings, Fixture("tagged.ogg"), out / "none.mp3", monitor), 1);
    EXPECT_EQ(Id3v1Of(out / "none.mp3"), "");
}

// MP3 files tagged by lame, ffmpeg and mutagen: an OGG target gets their ID3v2 texts whole, the
// album artist, the disc and the cover, and decodes to the source's length.
TEST(RouteTags, Id3v2TagsOfMp3SourcesReachOggWhole) {
    ASSERT_TRUE(test::RequireTool("mutagen"));
    ASSERT_TRUE(test::RequireTool("ffprobe"));
    ScopedFolder out;
    RecordingMonitor monitor;
    const AppSettings settings;  // OGGID3TagOpt 1: the source's tags
    const struct {
        const char* source;
        std::vector<std::string> comments;  // sorted
    } cases[] = {
        {"id3v23-latin-only.mp3",
         {"ALBUM=Album", "ARTIST=Zo\xC3\xAB", "COMMENT=Latin comment", "DATE=2004", "GENRE=Chanson",
          "TITLE=Caf\xC3\xA9 au lait, a title longer than thirty bytes", "TRACKNUMBER=5",
          "TRACKTOTAL=9"}},
        {"id3v24-cyrillic.mp3",
         {"ALBUM=Альбом", "ALBUMARTIST=Різні виконавці", "ARTIST=Гурт", "COMMENT=Коментар",
          "DATE=2019", "DISCNUMBER=1", "DISCTOTAL=2", "GENRE=Фолк",
          "TITLE=Пісня про рушник, довша за тридцять байтів", "TRACKNUMBER=3", "TRACKTOTAL=12"}},
        {"id3v23-cjk-cover.mp3",
         {"ALBUM=ザ・ブック", "ALBUMARTIST=合唱団", "ARTIST=ヨアソビ", "COMMENT=注釈", "DATE=2021",
          "DISCNUMBER=2", "GENRE=Pop", "METADATA_BLOCK_PICTURE=",  // compared below
          "TITLE=夜に駆ける、三十バイトより長い題名", "TRACKNUMBER=1", "TRACKTOTAL=10"}},
    };
    for (const auto& c : cases) {
        const std::string target = out / (std::string(c.source) + ".ogg");
        ASSERT_TRUE(ConvertMp3ToOgg(settings, TagFixture(c.source), target, monitor)) << c.source;
        std::vector<std::string> lines = TagLines(out, target);
        const std::string picture = Line(lines, "METADATA_BLOCK_PICTURE");
        if (!picture.empty()) {
            // The same picture as the source's APIC frame: type, MIME type and bytes.
            EXPECT_EQ(picture.substr(picture.find('=')),
                      Line(TagLines(out, TagFixture(c.source)), "APIC").substr(4));
            std::replace(lines.begin(), lines.end(), picture,
                         std::string("METADATA_BLOCK_PICTURE="));
        }
        EXPECT_EQ(lines, c.comments) << c.source;
        EXPECT_NEAR(test::ProbeFile(target).duration,
                    DecodedSeconds(FORMAT_MP3, TagFixture(c.source)), 0.002)
            << c.source;
    }
}

// OGG to OGG keeps every comment, the picture and keys outside the seven among them.
TEST(RouteTags, OggToOggKeepsEveryComment) {
    ASSERT_TRUE(test::RequireTool("mutagen"));
    ScopedFolder out;
    RecordingMonitor monitor;
    const std::string source = TagFixture("albumartist-picture.ogg");
    ASSERT_TRUE(ConvertOggToOgg(AppSettings{}, source, out / "t.ogg", monitor));
    const std::vector<std::string> lines = TagLines(out, out / "t.ogg");
    EXPECT_EQ(lines, TagLines(out, source));
    EXPECT_EQ(lines.size(), 4u);
}

// MP3 targets get an ID3v2.4 tag in UTF-8 before the first frame, with the texts whole, the
// album artist, the disc and the cover, and the ID3v1 block still at the end. mutagen and
// ffprobe read it; ffprobe decodes the audio to its length.
TEST(RouteTags, Mp3TargetsGetAnId3v24TagAtTheStart) {
    ASSERT_TRUE(test::RequireTool("mutagen"));
    ASSERT_TRUE(test::RequireTool("ffprobe"));
    ScopedFolder out;
    RecordingMonitor monitor;
    AppSettings settings;  // ID3TagOpt 1

    const std::string fromOgg = out / "ogg.mp3";
    ASSERT_TRUE(ConvertOggToMp3(settings, TagFixture("albumartist-picture.ogg"), fromOgg, monitor));
    const std::vector<std::string> lines = TagLines(out, fromOgg);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "APIC=" + Line(TagLines(out, TagFixture("albumartist-picture.ogg")),
                                        "METADATA_BLOCK_PICTURE")
                                       .substr(23),
                         "ID3v2.4", "TIT2=Picture title", "TPE2=Various", "TPOS=2/3"}));
    EXPECT_EQ(ReadFile(fromOgg).substr(0, 4), "ID3\x04");
    EXPECT_EQ(Field(Id3v1Of(fromOgg), 3, 30), "Picture title");
    const auto title = RunCommand(
        "ffprobe -v error -show_entries format_tags=title,album_artist "
        "-of default=noprint_wrappers=1 " +
        ShellQuote(fromOgg));
    EXPECT_EQ(title.out, "TAG:title=Picture title\nTAG:album_artist=Various\n");
    // ffmpeg decodes the same audio as from a target without tags.
    settings.ID3TagOpt = 2;
    ASSERT_TRUE(ConvertOggToMp3(settings, TagFixture("albumartist-picture.ogg"), out / "bare.mp3",
                                monitor));
    const std::string decoded = DecodedByFfmpeg(fromOgg);
    EXPECT_GT(decoded.size(), 1600u);  // 0.1 s at 8000 Hz, 16 bits
    EXPECT_EQ(decoded, DecodedByFfmpeg(out / "bare.mp3"));
    settings.ID3TagOpt = 1;

    // Every pair: MP3 to MP3 carries the ID3v2 texts whole and the source's own ID3v1 block.
    settings.ConvertAllPairs = 1;
    const std::string fromMp3 = out / "mp3.mp3";
    ASSERT_TRUE(ConvertFile(FORMAT_MP3, FORMAT_MP3, settings, TagFixture("id3v24-cyrillic.mp3"),
                            fromMp3, monitor));
    EXPECT_EQ(Line(TagLines(out, fromMp3), "TIT2"),
              "TIT2=Пісня про рушник, довша за тридцять байтів");
    EXPECT_EQ(Line(TagLines(out, fromMp3), "TPE2"), "TPE2=Різні виконавці");
    EXPECT_EQ(Id3v1Of(fromMp3), Id3v1Of(TagFixture("id3v24-cyrillic.mp3")));

    // The fixed tag keeps the record's limits in both tags.
    settings.ID3TagOpt = 0;
    settings.ID3Tag = TagInfo{};
    SetFieldText(settings.ID3Tag.artist, "Fixed artist");
    const std::string fixed = out / "fixed.mp3";
    ASSERT_TRUE(ConvertOggToMp3(settings, TagFixture("albumartist-picture.ogg"), fixed, monitor));
    EXPECT_EQ(TagLines(out, fixed), (std::vector<std::string>{"ID3v2.4", "TIT2=albumartist-picture",
                                                              "TPE1=Fixed artist"}));
}

// A 300 KB cover survives MP3 to OGG and back to MP3 byte for byte.
TEST(RouteTags, ALargeCoverTravelsBothWays) {
    ASSERT_TRUE(test::RequireTool("mutagen"));
    ScopedFolder out;
    RecordingMonitor monitor;
    const std::string source = out / "cover.mp3";
    std::filesystem::copy_file(TagFixture("id3v23-latin-only.mp3"), source);
    const std::string script = out / "add_cover.py";
    test::WriteFile(script, R"(
import os, sys
from mutagen.id3 import ID3, APIC
tag = ID3(sys.argv[1])
tag.add(APIC(encoding=3, mime="image/jpeg", type=3, desc="cover",
             data=b"\xff\xd8\xff\xe0" + os.urandom(300 * 1024)))
tag.save(sys.argv[1], v2_version=3)
)");
    ASSERT_EQ(RunCommand(std::string(test::kSystemPython) + " " + ShellQuote(script) + " " +
                         ShellQuote(source))
                  .exitCode,
              0);
    const std::string cover = Line(TagLines(out, source), "APIC").substr(5);
    ASSERT_FALSE(cover.empty());

    AppSettings settings;
    ASSERT_TRUE(ConvertMp3ToOgg(settings, source, out / "cover.ogg", monitor));
    EXPECT_EQ(Line(TagLines(out, out / "cover.ogg"), "METADATA_BLOCK_PICTURE").substr(23), cover);
    ASSERT_TRUE(ConvertOggToMp3(settings, out / "cover.ogg", out / "back.mp3", monitor));
    EXPECT_EQ(Line(TagLines(out, out / "back.mp3"), "APIC").substr(5), cover);
}

// Every tagged source converts to each target with its tags, and the target decodes to the
// source's length (an MP3 target adds its encoder's delay and whole frames).
TEST(RouteTags, TaggedSourcesConvertToEachTargetAtTheirLength) {
    ASSERT_TRUE(test::RequireTool("ffmpeg"));
    ASSERT_TRUE(test::RequireTool("oggdec"));
    AppSettings settings;
    settings.ConvertAllPairs = 1;
    const struct {
        FormatCode format;
        const char* extension;
    } targets[] = {{FORMAT_OGG, ".ogg"}, {FORMAT_MP3, ".mp3"}, {FORMAT_WAV, ".wav"}};
    ScopedFolder out;
    for (const char* source : {"id3v23-latin-only.mp3", "id3v24-cyrillic.mp3",
                               "id3v23-cjk-cover.mp3", "albumartist-picture.ogg"}) {
        const FormatCode format = std::string(source).ends_with(".ogg") ? FORMAT_OGG : FORMAT_MP3;
        const double seconds = DecodedSeconds(format, TagFixture(source));
        for (const auto& target : targets) {
            SCOPED_TRACE(std::string(source) + " -> " + target.extension);
            const std::string path = out / (std::string(source) + target.extension);
            RecordingMonitor monitor;
            ASSERT_TRUE(
                ConvertFile(format, target.format, settings, TagFixture(source), path, monitor));
            // Mono, 16 bits, at the source's 8000 Hz. ffmpeg does not trim the last Vorbis
            // packet of so short a stream, so OGG targets are counted by the reference decoder.
            const std::string pcm = target.format == FORMAT_OGG
                                        ? RunCommand("oggdec -Q -R -o - " + ShellQuote(path)).out
                                        : DecodedByFfmpeg(path);
            const double decoded = pcm.size() / 2.0 / 8000.0;
            if (target.format == FORMAT_MP3) {
                EXPECT_GE(decoded, seconds);
                EXPECT_LE(decoded, seconds + 0.3);
            } else {
                EXPECT_NEAR(decoded, seconds, 0.002);
            }
        }
    }
}

}  // namespace
}  // namespace sonalto
