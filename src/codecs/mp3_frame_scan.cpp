/*
 * Measures an MP3 file by walking its frames from header to header, without decoding audio.
 * ScanMp3Frames steps over a leading ID3v2 tag, searches for a run of matching frames, sets aside
 * an information frame if there is one, then adds up samples and bytes until the chain breaks. A
 * frame count stated by that information frame replaces the walked one. All reads go through one
 * ForwardReader, whose window moves along with the walk, so a pointer it returns holds only until
 * the next request.
 */
#include "codecs/mp3_frame_scan.h"

#include <sys/types.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace sonalto {
namespace {

// Limits the start offsets tried after the tag; the frames of a candidate run may lie beyond it.
constexpr std::size_t kSearchLimit = 64 * 1024;

// kbit/s by [MPEG-1 ? 0 : 1][layer - 1][index].
constexpr int32_t kBitRates[2][3][16] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, -1},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, -1},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, -1},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1}},
};
constexpr int32_t kSampleRates[3] = {44100, 48000, 32000};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A file's bytes by offset, read forward through a window, so that memory stays small whatever
// the file's length. A request before the window reads again from there.
class ForwardReader {
  public:
    bool Open(const std::string& path) {
        file_.reset(std::fopen(path.c_str(), "rb"));
        if (!file_ || ::fseeko(file_.get(), 0, SEEK_END) != 0) return false;
        const off_t end = ::ftello(file_.get());
        if (end < 0 || ::fseeko(file_.get(), 0, SEEK_SET) != 0) return false;
        size_ = static_cast<std::size_t>(end);
        return true;
    }

    std::size_t size() const { return size_; }

    // `count` bytes at `offset`; null when they are not all in the file or cannot be read.
    const uint8_t* At(std::size_t offset, std::size_t count) {
        if (offset + count > size_) return nullptr;
        // The file position always matches the end of the window, so a request starting inside it
        // or exactly at its end needs no seek. Anything else seeks and starts an empty window
        // there.
        if (offset < base_ || offset > base_ + window_.size()) {
            if (::fseeko(file_.get(), static_cast<off_t>(offset), SEEK_SET) != 0) return nullptr;
            window_.clear();
            base_ = offset;
        }
        if (offset + count > base_ + window_.size()) {
            // Bytes before the request are dropped and the tail is kept. With 65536 bytes held
            // from offset 0, a request for 4 bytes at 65534 keeps 2 and appends the next block
            // behind them.
            window_.erase(window_.begin(), window_.begin() + static_cast<long>(offset - base_));
            base_ = offset;
            while (window_.size() < count) {
                std::array<uint8_t, kBlockBytes> block{};
                const std::size_t read = std::fread(block.data(), 1, block.size(), file_.get());
                if (read == 0) return nullptr;
                window_.insert(window_.end(), block.begin(), block.begin() + read);
            }
        }
        return window_.data() + (offset - base_);
    }

  private:
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::size_t size_ = 0;
    std::size_t base_ = 0;  // file offset of window_[0]
    std::vector<uint8_t> window_;
};

// Bit rate, padding and channel mode may change from frame to frame within one stream, so they are
// not compared.
bool SameStream(const MpegFrameHeader& a, const MpegFrameHeader& b) {
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// The header at `at` when it is a frame of the stream `like` (or of any stream).
std::optional<MpegFrameHeader> FrameAt(ForwardReader& file, std::size_t at,
                                       const MpegFrameHeader* like = nullptr) {
    const uint8_t* word = file.At(at, 4);
    if (!word) return std::nullopt;
    auto header = ParseFrameHeader(std::span(word, 4));
    // A free-format header states no bit rate, so its frame length is unknown and the walk could
    // not step to the next frame.
    if (!header || header->bitRate == 0 || (like && !SameStream(*header, *like))) {
        return std::nullopt;
    }
    // The last frame may be one byte short: a 417-byte frame at offset 1000 passes in a file of
    // 1416 bytes but not in one of 1415.
    if (at + static_cast<std::size_t>(header->frameBytes) > file.size() + 1) return std::nullopt;
    return header;
}

bool IsId3v1At(ForwardReader& file, std::size_t at) {
    const uint8_t* tag = file.At(at, 3);
    // The block counts only when exactly 128 bytes remain, so the letters TAG elsewhere do not
    // pass for the end of a stream.
    return at + 128 == file.size() && tag && std::memcmp(tag, "TAG", 3) == 0;
}

// A sync pattern can turn up by chance in junk or tag data, so a candidate must lead, by its own
// frame lengths, to further headers of the same stream. The first frame counts towards
// kConsecutiveFrames, hence the loop from 1.
bool RunStartsAt(ForwardReader& file, std::size_t at) {
    const auto first = FrameAt(file, at);
    if (!first) return false;
    std::size_t next = at + first->frameBytes;
    for (int frame = 1; frame < kConsecutiveFrames; ++frame) {
        const auto header = FrameAt(file, next, &*first);
        // A short stream that ends cleanly after its frames is a stream too.
        if (!header) return next >= file.size() || IsId3v1At(file, next);
        next += header->frameBytes;
    }
    return true;
}

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The frame count of a Xing/Info or VBRI header in the frame at `at`; nothing when it has none.
std::optional<uint32_t> VbrHeaderFrames(ForwardReader& file, std::size_t at,
                                        const MpegFrameHeader& header, bool& xingSaysVbr) {
    // The Xing or Info mark follows the Layer III side information, whose size depends on version
    // and channels: MPEG-1 stereo puts it at 4 + 32 = 36 bytes into the frame, mono at 4 + 17 =
    // 21.
    const std::size_t sideInfo = header.version == 1 ? (header.channels() == 1 ? 17 : 32)
                                                     : (header.channels() == 1 ? 9 : 17);
    if (const uint8_t* xing = file.At(at + 4 + sideInfo, 12)) {
        if (std::memcmp(xing, "Xing", 4) == 0 || std::memcmp(xing, "Info", 4) == 0) {
            xingSaysVbr = std::memcmp(xing, "Xing", 4) == 0;
            const uint32_t flags = BigEndian32(xing + 4);
            // Zero differs from nothing here: the caller still skips the frame but keeps its own
            // count.
            if ((flags & 1) == 0) return 0;  // a Xing frame without a count: not audio either
            return BigEndian32(xing + 8);
        }
    }
    // VBRI has a fixed place whatever the channel mode, with its big-endian frame count 14 bytes
    // in.
    if (const uint8_t* vbri = file.At(at + 4 + 32, 18)) {
        if (std::memcmp(vbri, "VBRI", 4) == 0) {
            xingSaysVbr = true;
            return BigEndian32(vbri + 14);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<MpegFrameHeader> ParseFrameHeader(std::span<const uint8_t> w) {
    if (w.size() < 4 || w[0] != 0xFF || (w[1] & 0xE0) != 0xE0) return std::nullopt;
    const int versionBits = (w[1] >> 3) & 3;
    const int layerBits = (w[1] >> 1) & 3;
    const int bitRateIndex = w[2] >> 4;
    const int rateIndex = (w[2] >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || bitRateIndex == 15 || rateIndex == 3 ||
        (w[3] & 3) == 2) {
        return std::nullopt;
    }
    MpegFrameHeader header;
    header.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    header.layer = 4 - layerBits;
    header.bitRate = kBitRates[header.version == 1 ? 0 : 1][header.layer - 1][bitRateIndex];
    const int rateDivisor = header.version == 1 ? 1 : header.version == 2 ? 2 : 4;
    header.sampleRate = kSampleRates[rateIndex] / rateDivisor;
    header.mode = w[3] >> 6;
    const int padding = (w[2] >> 1) & 1;
    if (header.layer == 1) {
        header.samplesPerFrame = 384;
        header.frameBytes = (12 * header.bitRate * 1000 / header.sampleRate + padding) * 4;
    } else {
        header.samplesPerFrame = header.layer == 3 && header.version != 1 ? 576 : 1152;
        header.frameBytes =
            header.samplesPerFrame / 8 * header.bitRate * 1000 / header.sampleRate + padding;
    }
    return header;
}

std::optional<Mp3FrameScan> ScanMp3Frames(const std::string& path) {
    ForwardReader file;
    if (!file.Open(path)) return std::nullopt;

    std::size_t at = 0;
    if (const uint8_t* id3 = file.At(0, 10); id3 && std::memcmp(id3, "ID3", 3) == 0) {
        // The tag size holds seven bits per byte: 00 00 02 01 means 2 * 128 + 1 = 257. It leaves
        // out the 10-byte header and the optional 10-byte footer, so the search starts at 267, or
        // at 277 with a footer.
        const std::size_t size = (std::size_t{id3[6] & 0x7Fu} << 21) |
                                 (std::size_t{id3[7] & 0x7Fu} << 14) |
                                 (std::size_t{id3[8] & 0x7Fu} << 7) | (id3[9] & 0x7Fu);
        at = 10 + size + ((id3[5] & 0x10) ? 10 : 0);
    }
    // A tag that claims to reach past the end of the file leaves nothing to search, and the scan
    // returns nothing.
    const std::size_t searchEnd = std::min(file.size(), at + kSearchLimit);
    while (at < searchEnd && !RunStartsAt(file, at)) ++at;
    if (at >= searchEnd) return std::nullopt;

    Mp3FrameScan scan;
    // RunStartsAt has just accepted a header at this offset, which is why the result is
    // dereferenced unchecked.
    const MpegFrameHeader stream = *FrameAt(file, at);
    bool xingSaysVbr = false;
    const std::optional<uint32_t> headerFrames = VbrHeaderFrames(file, at, stream, xingSaysVbr);
    if (headerFrames) at += stream.frameBytes;  // the information frame holds no audio

    uint64_t audioBytes = 0;
    bool firstTaken = false;
    // Each frame is held against the stream's first header, so trailing tags or the end of the
    // file stop the walk.
    while (const auto header = FrameAt(file, at, &stream)) {
        if (!firstTaken) scan.first = *header;
        firstTaken = true;
        scan.variableBitRate = scan.variableBitRate || header->bitRate != scan.first.bitRate;
        ++scan.frames;
        scan.totalSamples += header->samplesPerFrame;
        audioBytes += header->frameBytes;
        at += header->frameBytes;
    }
    if (!firstTaken) return std::nullopt;
    if (headerFrames && *headerFrames > 0) {
        scan.fromXing = true;
        scan.frames = *headerFrames;
        // Widened before multiplying, since a large 32-bit count times 1152 samples does not fit
        // in 32 bits.
        scan.totalSamples = uint64_t{*headerFrames} * scan.first.samplesPerFrame;
    }
    scan.variableBitRate = scan.variableBitRate || xingSaysVbr;
    const double seconds = double(scan.totalSamples) / scan.first.sampleRate;
    if (seconds > 0) {
        // The bytes come from the walk even when the duration comes from the header. Rounding
        // makes up for truncated frame lengths: unpadded 417-byte frames at 44100 Hz work out at
        // 127.7 and are reported as 128.
        scan.averageBitRate = static_cast<int32_t>(double(audioBytes) * 8 / seconds / 1000 + 0.5);
    }
    return scan;
}

}  // namespace sonalto
