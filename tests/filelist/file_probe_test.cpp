#include "filelist/file_probe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>

#include "filelist/file_list_model.h"
#include "filelist/file_loader.h"
#include "filelist_test_support.h"

namespace sonalto {
namespace {

const std::string kFixtures = std::string(SONALTO_FIXTURES) + "/filelist/";

// A PCM WAVE header whose data chunk claims `dataSize` bytes, followed by a few real ones: the
// length comes from the header, so a long file needs no long fixture.
std::string PcmWav(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataSize) {
    std::string out;
    // WAVE numbers are little-endian, so the low byte goes first whatever the byte order of the
    // machine.
    auto u16 = [&](uint32_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // Bytes of one sample across all channels: 2 channels of 16 bits give 4.
    const uint16_t align = channels * bits / 8;
    out += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the fmt chunk with
    // its header, 8 for the data chunk's header, then the data.
    u32(36 + dataSize);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * align);
    u16(align);
    u16(bits);
    out += "data";
    u32(dataSize);
    // Writes at most 64 sample frames, which is 256 bytes for 16-bit stereo, and never more than
    // the header claims.
    out.append(std::min<uint32_t>(dataSize, 64u * align), '\0');
    return out;
}

struct ProbeCase {
    const char* what;
    std::string file;  // fixture name, or a file written into the temporary folder
    // When empty, `file` names a fixture; otherwise these bytes are written under that name.
    std::string wavBytes;
    std::array<const char*, 4> texts;  // length, bit rate, frequency, channels
    int32_t format;
};

TEST(ProbeFile, RowsShowWhatTheDecodersReport) {
    const ProbeCase cases[] = {
        {"CD-quality WAV, 3:05",
         "cd.wav",
         PcmWav(2, 44100, 16, 185 * 44100 * 4),
         {"03:05", "1411 kbps", "44100 Hz", "Stereo"},
         FORMAT_WAV},
        {"six-channel WAV",
         "surround.WAV",
         PcmWav(6, 48000, 16, 48000 * 12 * 61),
         {"01:01", "4608 kbps", "48000 Hz", "6"},
         FORMAT_WAV},
        {"8-bit mono WAV",
         "voice.wav",
         PcmWav(1, 8000, 8, 8000 * 60 * 125),
         {"125:00", "64 kbps", "8000 Hz", "Mono"},
         FORMAT_WAV},
        {"OGG with nominal rate",
         "nominal-128k.ogg",
         "",
         {"00:00", "128 kbps", "44100 Hz", "Stereo"},
         FORMAT_OGG},
        {"OGG without nominal rate",
         "no-nominal.ogg",
         "",
         {"00:00", "0 kbps", "44100 Hz", "Stereo"},
         FORMAT_OGG},
        // Without a nominal rate, the average over the stream's audio packets.
        {"OGG without nominal rate, one second",
         "no-nominal-average.ogg",
         "",
         {"00:01", "23 kbps", "22050 Hz", "Stereo"},
         FORMAT_OGG},
        {"MP3 stereo",
         "mode-stereo.mp3",
         "",
         {"00:00", "32 kbps", "16000 Hz", "Stereo"},
         FORMAT_MP3},
        {"MP3 joint stereo",
         "mode-joint.mp3",
         "",
         {"00:00", "32 kbps", "16000 Hz", "Joint Stereo"},
         FORMAT_MP3},
        {"MP3 dual channel",
         "mode-dual.mp3",
         "",
         {"00:00", "32 kbps", "16000 Hz", "Dual Channel"},
         FORMAT_MP3},
        {"MP3 mono", "mode-mono.mp3", "", {"00:00", "32 kbps", "22050 Hz", "Mono"}, FORMAT_MP3},
    };
    test::ScopedFolder folder;
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path =
            c.wavBytes.empty() ? kFixtures + c.file : folder.Write(c.file, c.wavBytes);
        // The length never exceeds what the file holds: the rest of the data, as zeros of a
        // sparse file.
        if (!c.wavBytes.empty()) {
            const auto* header = reinterpret_cast<const uint8_t*>(c.wavBytes.data());
            const uint32_t dataSize =
                header[40] | (header[41] << 8) | (header[42] << 16) | (uint32_t(header[43]) << 24);
            std::filesystem::resize_file(path, 44 + uintmax_t(dataSize));
        }
        FileListModel list;
        ASSERT_EQ(list.ProbeFile(path), ProbeResult::Added);
        EXPECT_EQ(list.entry(0).format, c.format);
        EXPECT_EQ(list.text(0, COLUMN_NAME), c.file);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(list.text(0, COLUMN_LENGTH + i), c.texts[i]);
    }
}

TEST(ProbeFile, FilesThatCannotBeReadAreRefusedNotHung) {
    test::ScopedFolder folder;
    // Each entry fails in its own way: wrong content, no content, a missing file, a folder with an
    // audio extension, or no extension. cut.wav keeps 30 of the 44 header bytes, so it ends inside
    // the fmt chunk.
    std::vector<std::string> paths = {
        folder.Write("garbage.wav", "RIFF nonsense, not a wave at all"),
        folder.Write("garbage.ogg", std::string(4000, 'x')),
        folder.Write("garbage.mp3", std::string(4000, '\0')),
        folder.Write("empty.wav", ""),
        folder.Write("cut.wav", PcmWav(2, 44100, 16, 1000).substr(0, 30)),
        folder / "vanished.ogg",
        folder.MakeFolder("folder.mp3"),
        folder / "noext",
    };
    // A valid MP3 stream under the name of another format: that format's decoder refuses it.
    std::filesystem::copy_file(kFixtures + "mode-joint.mp3", folder / "song.flac");
    paths.push_back(folder / "song.flac");
    // Opening a FIFO for reading would wait for a writer forever.
    ASSERT_EQ(::mkfifo((folder / "pipe.wav").c_str(), 0600), 0);
    paths.push_back(folder / "pipe.wav");

    FileListModel list;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(list.ProbeFile(path), ProbeResult::Unreadable);
    }
    EXPECT_EQ(list.rowCount(), 0);
}

TEST(ProbeFile, ExtensionsMatchWithoutRegardToCase) {
    test::ScopedFolder folder;
    // The copies keep valid audio content, so a refusal could come only from the spelling of the
    // extension.
    std::filesystem::copy_file(kFixtures + "nominal-128k.ogg", folder / "upper.OGG");
    std::filesystem::copy_file(kFixtures + "mode-mono.mp3", folder / "mixed.Mp3");
    FileListModel list;
    EXPECT_EQ(list.ProbeFile(folder / "upper.OGG"), ProbeResult::Added);
    EXPECT_EQ(list.ProbeFile(folder / "mixed.Mp3"), ProbeResult::Added);
}

TEST(ProbeFile, EachRefusalSaysWhyInTheLoadingReport) {
    test::ScopedFolder folder;
    std::string twelveBit = PcmWav(1, 8000, 16, 16);
    twelveBit[34] = 12;  // bits per sample
    std::string oddTag = PcmWav(1, 8000, 16, 16);
    oddTag[20] = 0x34;  // format tag 0x1234
    oddTag[21] = 0x12;
    test::WriteFile(folder / "twelve.wav", twelveBit);
    test::WriteFile(folder / "odd.wav", oddTag);
    test::WriteFile(folder / "text.wav", "not audio at all");
    test::WriteFile(folder / "text.ogg", "not audio at all");
    test::WriteFile(folder / "text.mp3", std::string(3000, '\x11'));
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder / "missing.ogg", "cannot open the file: No such file or directory"},
        {folder.MakeFolder("folder.mp3"), "a folder, not a file"},
        {folder / "twelve.wav", "unsupported WAV encoding: 12-bit PCM"},
        {folder / "odd.wav", "unsupported WAV encoding: format tag 0x1234"},
        {folder / "text.wav", "not a WAV file"},
        {folder / "text.ogg", "not a readable OGG Vorbis file"},
        {folder / "text.mp3", "not a readable MP3 file: no MPEG audio frame found"},
    };
    std::vector<std::string> paths;
    std::string report;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(EnglishText(ProbeAudioFileWithReason(c.path).failure), c.reason);
        paths.push_back(c.path);
        report += c.path + "\n    " + c.reason + "\n";
    }
    FileListModel list;
    ListFiller filler(list);
    CancelFlag cancel;
    const LoadResult loaded = FileLoader(list, filler, cancel).LoadFiles(paths);
    EXPECT_EQ(loaded.failed, 7);
    EXPECT_EQ(loaded.failureMessage, LoadFailureMessage(report));
}

// The sources read only: the row names the real format and shows the file's own figures. An Ogg
// file (".ogg" or ".oga") is probed by the codec inside it.
TEST(ProbeFile, ReadOnlySourcesShowTheirOwnFigures) {
    const std::string sources = std::string(SONALTO_FIXTURES) + "/sources/";
    test::ScopedFolder folder;
    std::filesystem::copy_file(sources + "tagged_96k.opus", folder / "opus-inside.ogg");
    std::filesystem::copy_file(sources + "flac_in_ogg.oga", folder / "flac-inside.ogg");
    const struct {
        std::string path;
        FormatCode format;
        std::array<const char*, 3> texts;  // bit rate, frequency, channels
    } cases[] = {
        // FLAC: the file's size over its length.
        {sources + "tagged16_stereo.flac", FORMAT_FLAC, {"974 kbps", "44100 Hz", "Stereo"}},
        {sources + "surround51.flac", FORMAT_FLAC, {"1612 kbps", "48000 Hz", "6"}},
        {sources + "flac_in_ogg.oga", FORMAT_FLAC, {"966 kbps", "44100 Hz", "Stereo"}},
        {folder / "flac-inside.ogg", FORMAT_FLAC, {"966 kbps", "44100 Hz", "Stereo"}},
        // Opus: always 48 kHz, the average bit rate over the file (its headers weigh in a file
        // this short).
        {sources + "mono_24k.opus", FORMAT_OPUS, {"116 kbps", "48000 Hz", "Mono"}},
        {sources + "opus_in_ogg.oga", FORMAT_OPUS, {"116 kbps", "48000 Hz", "Mono"}},
        {folder / "opus-inside.ogg", FORMAT_OPUS, {"273 kbps", "48000 Hz", "Stereo"}},
        {sources + "vorbis_in_ogg.oga", FORMAT_OGG, {"64 kbps", "44100 Hz", "Stereo"}},
        {sources + "stereo16.aiff", FORMAT_AIFF, {"1411 kbps", "44100 Hz", "Stereo"}},
        {sources + "float32.aifc", FORMAT_AIFF, {"1536 kbps", "48000 Hz", "Mono"}},
        {sources + "stereo16.w64", FORMAT_W64, {"1411 kbps", "44100 Hz", "Stereo"}},
        {sources + "stereo16_rf64.wav", FORMAT_WAV, {"1411 kbps", "44100 Hz", "Stereo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FileListModel list;
        ASSERT_EQ(list.ProbeFile(c.path), ProbeResult::Added);
        EXPECT_EQ(list.entry(0).format, c.format);
        EXPECT_EQ(list.text(0, COLUMN_LENGTH), "00:00");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(list.text(0, COLUMN_BIT_RATE + i), c.texts[i]);
    }
}

// Refusals keep their reasons: an Ogg file of a codec we do not read says which.
TEST(ProbeFile, ReadOnlySourcesSayWhyTheyAreRefused) {
    test::ScopedFolder folder;
    // One beginning-of-stream Ogg page whose packet is a Speex header.
    std::string speex = std::string("OggS\0\x02", 6) + std::string(20, '\0') + "\x01\x50";
    speex += "Speex   1.2rc1" + std::string(80 - 14, '\0');
    test::WriteFile(folder / "voice.oga", speex);
    test::WriteFile(folder / "voice.ogg", speex);
    test::WriteFile(folder / "text.flac", "not audio at all");
    test::WriteFile(folder / "text.opus", "not audio at all");
    test::WriteFile(folder / "text.aiff", "not audio at all");
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder / "voice.oga", "Speex in Ogg is not supported"},
        {folder / "voice.ogg", "Speex in Ogg is not supported"},
        {folder / "text.flac", "not a FLAC file"},
        {folder / "text.opus", "not an Opus file"},
        {folder / "text.aiff", "not a readable AIFF file"},
        {folder / "notes.txt", "not a supported audio file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(EnglishText(ProbeAudioFileWithReason(c.path).failure), c.reason);
    }
}

}  // namespace
}  // namespace sonalto
