// A WAV file beyond 4 GiB, as broadcast tools write it (RF64) and as a plain RIFF file whose size
// fields gave up: made sparse here, never committed. Reading all 5 GiB takes close to a minute,
// so scripts/big-wav-check.sh does that, and converts the whole file; here the file is listed
// with its full length and a conversion of it begins.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "codecs/wav/little_endian.h"
#include "codecs/wav/wav_reader.h"
#include "convert/routes.h"
#include "filelist/file_probe.h"
#include "route_support.h"

namespace sonalto {
namespace {

constexpr uint64_t kDataBytes = 5ull << 30;  // 5 GiB of 16-bit stereo: 1342177280 frames
constexpr uint64_t kFrames = kDataBytes / 4;

void Put32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
void Put64(std::string& out, uint64_t value) {
    Put32(out, static_cast<uint32_t>(value));
    Put32(out, static_cast<uint32_t>(value >> 32));
}

// The header of a 16-bit stereo 44100 Hz file; the data follows it.
std::string Header(bool rf64) {
    std::string h = rf64 ? "RF64" : "RIFF";
    Put32(h, 0xFFFFFFFF);
    h += "WAVE";
    if (rf64) {
        h += "ds64";
        Put32(h, 28);
        Put64(h, kDataBytes + 36 + 36);  // RIFF size
        Put64(h, kDataBytes);
        Put64(h, kFrames);
        Put32(h, 0);  // no table entries
    }
    h += "fmt ";
    Put32(h, 16);
    h += std::string("\x01\x00\x02\x00", 4);
    Put32(h, 44100);
    Put32(h, 44100 * 4);
    h += std::string("\x04\x00\x10\x00", 4);
    h += "data";
    Put32(h, 0xFFFFFFFF);
    return h;
}

// Header and sparse data: 5 GiB of silence that takes no room on the disk.
std::string MakeBigWav(const test::ScopedFolder& folder, bool rf64) {
    const std::string path = folder / (rf64 ? "big-rf64.wav" : "big-riff.wav");
    const std::string header = Header(rf64);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, header.data(), header.size(), 0), ssize_t(header.size()));
    EXPECT_EQ(::ftruncate(fd, off_t(header.size() + kDataBytes)), 0);
    ::close(fd);
    return path;
}

TEST(BigWav, FiveGibibytesAreListedWithTheirWholeLength) {
    test::ScopedFolder folder;
    for (bool rf64 : {true, false}) {
        SCOPED_TRACE(rf64 ? "RF64" : "RIFF");
        const std::string path = MakeBigWav(folder, rf64);
        const auto entry = ProbeAudioFile(path);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->totalSamples, kFrames);
        EXPECT_EQ(entry->bitRate, 1411);

        CWavReader reader;
        ASSERT_TRUE(reader.Open(path));
        EXPECT_EQ(reader.dataSize, kDataBytes);
        EXPECT_EQ(reader.lengthStated, rf64);
    }
}

// A conversion of the big file starts with its whole length announced; it is cancelled after a
// few chunks, so the test does not encode eight hours of silence (scripts/big-wav-check.sh
// converts it whole).
TEST(BigWav, ConversionAnnouncesTheWholeLengthAndCancelsCleanly) {
    test::ScopedFolder folder;
    const std::string path = MakeBigWav(folder, true);
    AppSettings settings;
    test::RecordingMonitor monitor;
    monitor.cancelAtReport = 50;
    EXPECT_FALSE(ConvertFile(FORMAT_WAV, FORMAT_OGG, settings, path, folder / "big.ogg", monitor));
    ASSERT_EQ(monitor.reports.size(), 50u);
    EXPECT_EQ(monitor.reports.back(), (std::pair<uint64_t, uint64_t>{50 * 1152, kFrames}));
    EXPECT_FALSE(std::filesystem::exists(folder / "big.ogg"));
}

}  // namespace
}  // namespace sonalto
