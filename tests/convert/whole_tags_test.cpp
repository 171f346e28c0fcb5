#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "convert/routes.h"
#include "route_support.h"

namespace sonalto {
namespace {

using test::RecordingMonitor;
using test::RunCommand;
using test::ScopedFolder;
using test::ShellQuote;

std::string TagFixture(const std::string& name) {
    return std::string(SONALTO_FIXTURES) + "/tags/" + name;
}

// Prints every value of every field of a file's tag as mutagen reads it, one "KEY=value" line
// each (a line break in a value as "\n"): the ID3v2 version, then each frame by mutagen's key
// ("TXXX:MOOD", "USLT::eng", "APIC:front"), or each Vorbis comment by its upper-case key. A
// picture is its MIME type, picture type, description and the SHA-1 of its data, so that
// pictures compare across formats.
constexpr const char* kDumpScript = R"(
import base64, hashlib, sys
import mutagen
from mutagen.flac import Picture
def picture(mime, kind, desc, data):
    return "%s %d %s %s" % (mime, kind, desc, hashlib.sha1(data).hexdigest())
def line(key, value):
    print(key + "=" + str(value).replace("\n", "\\n"))
f = mutagen.File(sys.argv[1])
if f is None or f.tags is None:
    sys.exit(0)
if hasattr(f.tags, "version"):
    print("ID3v2.%d" % f.tags.version[1])
    for key, frame in f.tags.items():
        if frame.FrameID == "APIC":
            line("APIC", picture(frame.mime, frame.type, frame.desc, frame.data))
        elif frame.FrameID == "UFID":
            line(key, frame.data.decode("latin-1"))
        elif frame.FrameID == "PRIV":
            line("PRIV:" + frame.owner, frame.data.hex())
        elif frame.FrameID == "POPM":
            line(key, "%d %d" % (frame.rating, frame.count))
        elif frame.FrameID == "USLT":
            line(key, frame.text)
        else:
            for text in frame.text:
                line(key, text)
else:
    for key, value in f.tags:
        if key.upper() == "METADATA_BLOCK_PICTURE":
            p = Picture(base64.b64decode(value))
            value = picture(p.mime, p.type, p.desc, p.data)
        line(key.upper(), value)
# A FLAC file's own picture blocks.
for p in getattr(f, "pictures", []):
    line("PICTURE", picture(p.mime, p.type, p.desc, p.data))
)";

std::vector<std::string> TagLines(const ScopedFolder& dir, const std::string& path) {
    return test::ScriptLines(dir, kDumpScript, path);
}

// The pictures of the fixtures, as the dump shows them.
std::string Png(int type, const std::string& description, const std::string& sha1) {
    return "image/png " + std::to_string(type) + " " + description + " " + sha1;
}

enum class Target { Ogg, Mp3v24, Mp3v23 };

// Sources tagged by mutagen, ffmpeg, lame and vorbiscomment, and WAV files with each kind of
// tag chunk, converted with "keep the source's tags"; mutagen reads each target. Each case
// names lines the target must have and lines it must not.
TEST(WholeTags, EveryFieldReachesEachTarget) {
    ASSERT_TRUE(test::RequireTool("mutagen"));
    ScopedFolder out;
    const std::string cover = TagLines(out, TagFixture("id3-chunk.wav")).front().substr(5);
    const std::string coverSha1 = cover.substr(cover.rfind(' ') + 1);
    const std::string backSha1 = [&] {
        for (const std::string& line : TagLines(out, TagFixture("id3v24-whole-tag.mp3"))) {
            if (line.starts_with("APIC=image/png 4 back ")) return line.substr(line.rfind(' ') + 1);
        }
        return std::string();
    }();
    ASSERT_FALSE(backSha1.empty());
    const std::string aiffCoverSha1 = [&] {
        for (const std::string& line : TagLines(out, TagFixture("id3-chunk.aiff"))) {
            if (line.starts_with("APIC=")) return line.substr(line.rfind(' ') + 1);
        }
        return std::string();
    }();
    ASSERT_FALSE(aiffCoverSha1.empty());

    const struct {
        const char* source;
        FormatCode format;
        Target target;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        // Several values, lyrics, composer, BPM, MusicBrainz IDs (TXXX and UFID), ReplayGain,
        // sort names, a free TXXX, Greek and Arabic, two pictures: MP3 to OGG.
        {"id3v24-whole-tag.mp3",
         FORMAT_MP3,
         Target::Ogg,
         {"TITLE=Ωδή στη χαρά",
          "ARTIST=First Artíst",
          "ARTIST=Second Artist",
          "ALBUM=ألبوم",
          "ALBUMARTIST=Various",
          "DATE=2021-05-04",
          "GENRE=Rock",
          "GENRE=Jazz",
          "COMMENT=A comment",
          "TRACKNUMBER=3",
          "TRACKTOTAL=12",
          "DISCNUMBER=1",
          "DISCTOTAL=2",
          "COMPOSER=Composer Name",
          "LYRICS=First line\\nSecond line",
          "BPM=120",
          "WORK=Grouping",
          "LABEL=Label Records",
          "MUSICBRAINZ_ALBUMID=9e5b8f1c-4a2d-4e8b-9c1d-2f3a4b5c6d7e",
          "MUSICBRAINZ_TRACKID=1b2c3d4e-5f60-4172-8394-a5b6c7d8e9f0",
          "REPLAYGAIN_TRACK_GAIN=-6.50 dB",
          "ARTISTSORT=Artist, First",
          "ALBUMSORT=Album sort",
          "MOOD=calm",
          "METADATA_BLOCK_PICTURE=" + Png(3, "front", coverSha1),
          "METADATA_BLOCK_PICTURE=" + Png(4, "back", backSha1)},
         {"ENCODING=", "ENCODER="}},
        // MP3 to MP3 in version 2.4: every frame, those no field names (PRIV, POPM) too.
        {"id3v24-whole-tag.mp3",
         FORMAT_MP3,
         Target::Mp3v24,
         {"ID3v2.4",
          "TIT2=Ωδή στη χαρά",
          "TPE1=First Artíst",
          "TPE1=Second Artist",
          "TCON=Rock",
          "TCON=Jazz",
          "TRCK=3/12",
          "TPOS=1/2",
          "TDRC=2021-05-04",
          "TCOM=Composer Name",
          "USLT::eng=First line\\nSecond line",
          "TBPM=120",
          "TIT1=Grouping",
          "TPUB=Label Records",
          "TMOO=calm",
          "TXXX:MusicBrainz Album Id=9e5b8f1c-4a2d-4e8b-9c1d-2f3a4b5c6d7e",
          "UFID:http://musicbrainz.org=1b2c3d4e-5f60-4172-8394-a5b6c7d8e9f0",
          "TXXX:REPLAYGAIN_TRACK_GAIN=-6.50 dB",
          "TSOP=Artist, First",
          "COMM::eng=A comment",
          "PRIV:example.org=010203",
          "POPM:user@example.org=196 7",
          "APIC=" + Png(3, "front", coverSha1),
          "APIC=" + Png(4, "back", backSha1)},
         {}},
        // The same in version 2.3: UTF-16 texts, the year frames of 2.3, TXXX for a field
        // whose frame 2.3 lacks.
        {"id3v24-whole-tag.mp3",
         FORMAT_MP3,
         Target::Mp3v23,
         {"ID3v2.3", "TIT2=Ωδή στη χαρά", "TPE1=First Artíst", "TPE1=Second Artist", "TALB=ألبوم",
          "TRCK=3/12", "TDRC=2021-05-04", "TXXX:MOOD=calm", "USLT::eng=First line\\nSecond line",
          "PRIV:example.org=010203", "APIC=" + Png(3, "front", coverSha1),
          "APIC=" + Png(4, "back", backSha1)},
         {"TMOO=calm"}},
        // Vorbis aliases: YEAR, TOTALTRACKS, COVERART; LYRICS as USLT, a MusicBrainz track ID
        // as UFID, Cyrillic and Japanese, a repeated ARTIST as one frame of two values.
        {"vorbis-aliases.ogg",
         FORMAT_OGG,
         Target::Mp3v24,
         {"ID3v2.4", "TIT2=Чайка", "TPE1=First", "TPE1=Second", "TDRC=1999", "TRCK=4/9",
          "TCOM=作曲家", "USLT::eng=La la la",
          "UFID:http://musicbrainz.org=0a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9",
          "TXXX:REPLAYGAIN_TRACK_GAIN=-3.20 dB", "TMOO=calm", "APIC=" + Png(3, "", coverSha1),
          "APIC=" + Png(4, "back", backSha1)},
         {"TXXX:YEAR=1999", "TXXX:TOTALTRACKS=9", "TXXX:COVERARTMIME=image/png"}},
        {"vorbis-aliases.ogg",
         FORMAT_OGG,
         Target::Mp3v23,
         {"ID3v2.3", "TIT2=Чайка", "TPE1=First", "TPE1=Second", "TDRC=1999", "TRCK=4/9",
          "TXXX:MOOD=calm", "APIC=" + Png(3, "", coverSha1)},
         {}},
        // OGG to OGG keeps every comment as it is, aliases and all.
        {"vorbis-aliases.ogg",
         FORMAT_OGG,
         Target::Ogg,
         {"YEAR=1999", "TOTALTRACKS=9", "COVERARTMIME=image/png", "ARTIST=First", "ARTIST=Second"},
         {"DATE=1999"}},
        // ffmpeg's version 2.3 tag with its own TXXX names; its encoder is not carried.
        {"id3v23-ffmpeg-free-fields.mp3",
         FORMAT_MP3,
         Target::Ogg,
         {"TITLE=Title", "ARTIST=Artist", "COMPOSER=Composer", "LABEL=Publisher", "MOOD=calm",
          "DATE=1999"},
         {"ENCODING=Lavf59.27.100"}},
        // lame's version 2.3 tag with a track total.
        {"id3v23-latin-only.mp3",
         FORMAT_MP3,
         Target::Mp3v24,
         {"ID3v2.4", "TIT2=Café au lait, a title longer than thirty bytes", "TPE1=Zoë", "TRCK=5/9",
          "TCON=Chanson"},
         {}},
        // WAV: a LIST/INFO chunk by ffmpeg, an id3 chunk by mutagen, both (the id3 chunk wins).
        {"info-list.wav",
         FORMAT_WAV,
         Target::Ogg,
         {"TITLE=Info títle", "ARTIST=Info artist", "ALBUM=Info album", "DATE=2001", "GENRE=Folk",
          "COMMENT=Info comment", "TRACKNUMBER=6", "COPYRIGHT=Info copyright"},
         {"ENCODING="}},
        {"id3-chunk.wav",
         FORMAT_WAV,
         Target::Ogg,
         {"TITLE=Id3 chunk title", "ARTIST=One", "ARTIST=Two", "COMPOSER=Wav composer",
          "TRACKNUMBER=2", "TRACKTOTAL=5", "METADATA_BLOCK_PICTURE=" + Png(3, "cover", coverSha1)},
         {}},
        {"info-and-id3.wav",
         FORMAT_WAV,
         Target::Mp3v24,
         {"ID3v2.4", "TIT2=Id3 title wins", "TPE1=One", "TPE1=Two", "TALB=Info album", "TRCK=2/5",
          "COMM::eng=Info comment"},
         {"TIT2=Info títle"}},
        // AIFF and AIFF-C: the "ID3 " chunk mutagen writes, whole, to both targets.
        {"id3-chunk.aiff",
         FORMAT_AIFF,
         Target::Ogg,
         {"TITLE=Aiff títle", "ARTIST=One", "ARTIST=Two", "ALBUM=Aiff album", "DATE=2003",
          "GENRE=Ambient", "COMMENT=Aiff comment", "TRACKNUMBER=4", "TRACKTOTAL=9",
          "COMPOSER=Aiff composer", "METADATA_BLOCK_PICTURE=" + Png(3, "cover", aiffCoverSha1)},
         {}},
        {"id3-chunk.aifc",
         FORMAT_AIFF,
         Target::Mp3v23,
         {"ID3v2.3", "TIT2=Aifc title", "TPE1=One", "TPE1=Two", "TALB=Aiff album", "TDRC=2003",
          "TCON=Ambient", "COMM::eng=Aiff comment", "TRCK=4/9", "TCOM=Aiff composer",
          "APIC=" + Png(3, "cover", aiffCoverSha1)},
         {}},
    };
    RecordingMonitor monitor;
    AppSettings settings;  // both tag options: the source's tags
    settings.ConvertAllPairs = 1;
    int n = 0;
    for (const auto& c : cases) {
        const bool ogg = c.target == Target::Ogg;
        settings.ID3v2Version = c.target == Target::Mp3v23 ? 3 : 4;
        const std::string target = out / (std::to_string(++n) + (ogg ? ".ogg" : ".mp3"));
        ASSERT_TRUE(ConvertFile(c.format, ogg ? FORMAT_OGG : FORMAT_MP3, settings,
                                TagFixture(c.source), target, monitor))
            << c.source << ": " << (monitor.failures.empty() ? "" : monitor.failures.back());
        const std::vector<std::string> lines = TagLines(out, target);
        for (const std::string& line : c.present) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
                << c.source << " -> " << n << ": no " << line;
        }
        for (const std::string& prefix : c.absent) {
            for (const std::string& line : lines) {
                EXPECT_FALSE(line.starts_with(prefix)) << c.source << " -> " << n << ": " << line;
            }
        }
    }
}

// A FLAC target holds what an OGG target holds, each picture in a PICTURE block of its own
// instead of a comment: from MP3, WAV, AIFF and OGG sources.
TEST(WholeTags, FlacTargetsHoldWhatOggTargetsHoldWithPictureBlocks) {
    ASSERT_TRUE(test::RequireTool("mutagen"));
    ScopedFolder out;
    RecordingMonitor monitor;
    const AppSettings settings;
    const struct {
        const char* source;
        FormatCode format;
    } cases[] = {{"id3v24-whole-tag.mp3", FORMAT_MP3},
                 {"id3-chunk.wav", FORMAT_WAV},
                 {"id3-chunk.aiff", FORMAT_AIFF},
                 {"albumartist-picture.ogg", FORMAT_OGG}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string ogg = out / (std::string(c.source) + ".ogg");
        const std::string flac = out / (std::string(c.source) + ".flac");
        ASSERT_TRUE(
            ConvertFile(c.format, FORMAT_OGG, settings, TagFixture(c.source), ogg, monitor));
        ASSERT_TRUE(
            ConvertFile(c.format, FORMAT_FLAC, settings, TagFixture(c.source), flac, monitor));
        std::vector<std::string> expected;
        for (std::string line : TagLines(out, ogg)) {
            const std::string key = "METADATA_BLOCK_PICTURE=";
            if (line.starts_with(key)) line = "PICTURE=" + line.substr(key.size());
            expected.push_back(line);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](const std::string& line) {
            return line.starts_with("PICTURE=");
        }));
        EXPECT_EQ(TagLines(out, flac), expected);
    }
}

// MP3 to OGG to MP3 to OGG: the second OGG file has the comments of the first, pictures and
// all, with either ID3v2 version in between. (What an OGG file has no place for, the PRIV and
// POPM frames, stays behind at the first step.)
TEST(WholeTags, RoundTripThroughBothFormatsKeepsTheTag) {
    ASSERT_TRUE(test::RequireTool("mutagen"));
    ScopedFolder out;
    RecordingMonitor monitor;
    AppSettings settings;
    for (const int version : {4, 3}) {
        settings.ID3v2Version = version;
        const std::string v = std::to_string(version);
        ASSERT_TRUE(ConvertMp3ToOgg(settings, TagFixture("id3v24-whole-tag.mp3"),
                                    out / ("first" + v + ".ogg"), monitor));
        ASSERT_TRUE(ConvertOggToMp3(settings, out / ("first" + v + ".ogg"),
                                    out / ("middle" + v + ".mp3"), monitor));
        ASSERT_TRUE(ConvertMp3ToOgg(settings, out / ("middle" + v + ".mp3"),
                                    out / ("second" + v + ".ogg"), monitor));
        const std::vector<std::string> first = TagLines(out, out / ("first" + v + ".ogg"));
        EXPECT_EQ(first.size(), 26u);  // every field and picture of the table's first case
        EXPECT_EQ(TagLines(out, out / ("second" + v + ".ogg")), first) << version;
    }
}

}  // namespace
}  // namespace sonalto
