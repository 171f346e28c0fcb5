#include "codecs/wav/wav_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <type_traits>

#include "codecs/wav/little_endian.h"

namespace sonalto {
namespace {

constexpr uint32_t kRiffSizeOffset = 4;
// A chunk or form name: its four letters, without the literal's terminating zero.
void StoreFourCc(uint8_t* at, const char (&name)[5]) {
    std::copy_n(name, 4, at);
}

constexpr uint32_t kPlaceholderSize = 4;  // what the size fields hold until Close
constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr uint32_t kPlainFormatBytes = 16;
constexpr uint32_t kExtensibleFormatBytes = 40;
// A fact chunk: its name, its size and the frame count.
constexpr uint32_t kFactChunkBytes = 12;

// The plain form (format tag 1) for 8- and 16-bit PCM, whose 44-byte header every reader
// takes; WAVE_FORMAT_EXTENSIBLE for wider samples and float, as the format asks of them, with
// the valid bits, the speakers (centre, or front left and right) and the subformat's GUID.
// Float is not PCM, and every format that is not must state its length in frames in a fact
// chunk, filled in at Close.
std::vector<uint8_t> BuildHeader(uint16_t channels, uint16_t bitsPerSample, uint32_t sampleRate,
                                 bool floating) {
    const bool extensible = floating || bitsPerSample > 16;
    const uint32_t formatBytes = extensible ? kExtensibleFormatBytes : kPlainFormatBytes;
    std::vector<uint8_t> header(28 + formatBytes + (floating ? kFactChunkBytes : 0));
    uint8_t* h = header.data();
    StoreFourCc(h, "RIFF");
    StoreLe32(h + 4, kPlaceholderSize);
    StoreFourCc(h + 8, "WAVE");
    StoreFourCc(h + 12, "fmt ");
    StoreLe32(h + 16, formatBytes);
    const uint16_t tag = floating ? kTagFloat : kTagPcm;
    StoreLe16(h + 20, extensible ? kTagExtensible : tag);
    StoreLe16(h + 22, channels);
    StoreLe32(h + 24, sampleRate);
    // 32-bit arithmetic, as the header fields are.
    StoreLe32(h + 28, static_cast<uint32_t>(channels * bitsPerSample * sampleRate / 8u));
    StoreLe16(h + 32, static_cast<uint16_t>(channels * bitsPerSample / 8));
    StoreLe16(h + 34, bitsPerSample);
    if (extensible) {
        StoreLe16(h + 36, 22);             // the extension's size
        StoreLe16(h + 38, bitsPerSample);  // valid bits: all of them
        StoreLe32(h + 40, channels == 2 ? 0x3u : 0x4u);
        // KSDATAFORMAT_SUBTYPE_PCM or _IEEE_FLOAT: the plain tag, then a fixed tail.
        constexpr std::array<uint8_t, 14> kGuidTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        StoreLe16(h + 44, tag);
        std::copy(kGuidTail.begin(), kGuidTail.end(), h + 46);
    }
    uint8_t* data = h + 20 + formatBytes;
    if (floating) {
        StoreFourCc(data, "fact");
        StoreLe32(data + 4, 4);
        StoreLe32(data + 8, 0);
        data += kFactChunkBytes;
    }
    StoreFourCc(data, "data");
    StoreLe32(data + 4, kPlaceholderSize);
    return header;
}

// Writes everything or reports why not; a short write is retried for the rest.
bool WriteAll(int descriptor, const uint8_t* bytes, std::size_t size, std::size_t& written) {
    written = 0;
    while (written < size) {
        const ssize_t result = ::write(descriptor, bytes + written, size - written);
        if (result < 0 && errno == EINTR) continue;
        if (result < 0) return false;
        if (result == 0) {
            errno = ENOSPC;  // a regular file that takes no more bytes has no room left
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

void StoreSample(uint8_t* out, int16_t sample) {
    StoreLe16(out, static_cast<uint16_t>(sample));
}
void StoreSample(uint8_t* out, uint8_t sample) {
    *out = sample;
}
void StoreSample(uint8_t* out, int32_t sample) {
    StoreLe32(out, static_cast<uint32_t>(sample));
}
void StoreSample(uint8_t* out, float sample) {
    StoreLe32(out, std::bit_cast<uint32_t>(sample));
}

// A 24-bit sample: the low three bytes of its int32_t.
struct Packed24 {
    int32_t value;
};
void StoreSample(uint8_t* out, Packed24 sample) {
    const auto bits = static_cast<uint32_t>(sample.value);
    out[0] = static_cast<uint8_t>(bits);
    out[1] = static_cast<uint8_t>(bits >> 8);
    out[2] = static_cast<uint8_t>(bits >> 16);
}

}  // namespace

CWavWriter::CWavWriter(uint64_t maxFileBytes, uint64_t riffFileBytes)
    : maxFileBytes_(std::min(maxFileBytes, kMaxRf64FileBytes)),
      riffFileBytes_(std::min(riffFileBytes, kMaxFileBytes)) {}

CWavWriter::~CWavWriter() {
    Close();
}

bool CWavWriter::Create(const std::string& path, int stereo, uint16_t bitsPerSample,
                        uint32_t sampleRate, bool floating) {
    Close();
    // Read as well as written: a file that becomes RF64 moves its data at Close.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        writeError_ = errno;
        return false;
    }
    return Create(descriptor, stereo, bitsPerSample, sampleRate, floating);
}

bool CWavWriter::Create(int descriptor, int stereo, uint16_t bitsPerSample, uint32_t sampleRate,
                        bool floating) {
    Close();
    channels_ = stereo ? 2 : 1;
    writeError_ = 0;
    descriptor_ = descriptor;
    if (descriptor_ < 0) {
        writeError_ = EBADF;
        return false;
    }
    fileBytes_ = 0;
    writeBackFrom_ = 0;
    failed_ = false;
    header_ = BuildHeader(channels_, bitsPerSample, sampleRate, floating);
    if (!Append(header_.data(), header_.size())) {
        Close();
        return false;
    }
    buffered_ = 0;
    buffer_.resize(kBufferBytes);
    return true;
}

bool CWavWriter::Append(const uint8_t* bytes, std::size_t size) {
    if (failed_) return false;
    if (fileBytes_ + size > maxFileBytes_) {
        Fail(EFBIG);
        return false;
    }
    std::size_t written = 0;
    const bool complete = WriteAll(descriptor_, bytes, size, written);
    fileBytes_ += written;
    if (!complete) Fail(errno);
    return complete;
}

template <typename Sample, std::size_t kBytes>
bool CWavWriter::WriteFrames(const Sample* left, const Sample* right, int32_t count) {
    if (!IsOpen() || failed_ || count < 0 || !left) return false;
    if (channels_ == 2 && !right) return false;
    const std::size_t frames = static_cast<std::size_t>(count);
    const std::size_t frameBytes = kBytes * channels_;
    if (fileBytes_ + buffered_ + frames * frameBytes > maxFileBytes_) {
        Fail(EFBIG);  // never write part of a chunk that cannot fit
        return false;
    }
    const bool sameLayout =
        kBytes == sizeof(Sample) && (kBytes == 1 || std::endian::native == std::endian::little);
    for (std::size_t done = 0; done < frames;) {
        if (buffer_.size() - buffered_ < frameBytes && !Flush()) return false;
        const std::size_t pass = std::min((buffer_.size() - buffered_) / frameBytes, frames - done);
        uint8_t* out = buffer_.data() + buffered_;
        if (channels_ == 1 && sameLayout) {
            std::memcpy(out, left + done, pass * sizeof(Sample));
        } else if (sameLayout && sizeof(Sample) == 2) {
            // 16-bit stereo in machine order: one 32-bit store per frame, which the compiler
            // turns into wide interleaving steps.
            for (std::size_t i = done; i < done + pass; ++i, out += frameBytes) {
                const uint32_t frame =
                    static_cast<uint16_t>(left[i]) |
                    (static_cast<uint32_t>(static_cast<uint16_t>(right[i])) << 16);
                std::memcpy(out, &frame, sizeof(frame));
            }
        } else {
            for (std::size_t i = done; i < done + pass; ++i, out += frameBytes) {
                if constexpr (kBytes == 3) {
                    StoreSample(out, Packed24{left[i]});
                    if (channels_ == 2) StoreSample(out + kBytes, Packed24{right[i]});
                } else {
                    StoreSample(out, left[i]);
                    if (channels_ == 2) StoreSample(out + kBytes, right[i]);
                }
            }
        }
        buffered_ += pass * frameBytes;
        done += pass;
    }
    return true;
}

bool CWavWriter::Flush() {
    // Frames accepted before a refused chunk still belong in the file, so a refusal by the size
    // limit does not stop them; a failed write leaves nothing buffered.
    const std::size_t size = buffered_;
    buffered_ = 0;
    std::size_t written = 0;
    const bool complete = WriteAll(descriptor_, buffer_.data(), size, written);
    fileBytes_ += written;
    if (!complete) Fail(errno);
    if (complete && fileBytes_ - writeBackFrom_ >= kWriteBackBytes) StartWriteBack();
    return complete && !failed_;
}

void CWavWriter::StartWriteBack() {
    // Only starts the writing and does not wait for it; a range the disk cannot take is left to
    // the flush at the end, which reports it. Descriptors that are no regular file say no here,
    // which changes nothing.
    ::sync_file_range(descriptor_, static_cast<off64_t>(writeBackFrom_),
                      static_cast<off64_t>(fileBytes_ - writeBackFrom_), SYNC_FILE_RANGE_WRITE);
    writeBackFrom_ = fileBytes_;
}

bool CWavWriter::Write16(const int16_t* left, const int16_t* right, int32_t count) {
    return WriteFrames(left, right, count);
}

bool CWavWriter::Write8(const uint8_t* left, const uint8_t* right, int32_t count) {
    return WriteFrames(left, right, count);
}

bool CWavWriter::Write24(const int32_t* left, const int32_t* right, int32_t count) {
    return WriteFrames<int32_t, 3>(left, right, count);
}

bool CWavWriter::Write32(const int32_t* left, const int32_t* right, int32_t count) {
    return WriteFrames(left, right, count);
}

bool CWavWriter::WriteFloat(const float* left, const float* right, int32_t count) {
    return WriteFrames(left, right, count);
}

bool CWavWriter::HasFactChunk() const {
    return header_.size() >= 20 && std::equal(header_.end() - 20, header_.end() - 16, "fact");
}

void CWavWriter::Fail(int code) {
    failed_ = true;
    if (writeError_ == 0) writeError_ = code;
}

bool CWavWriter::PatchSize(uint32_t offset, uint32_t value) {
    std::array<uint8_t, 4> bytes{};
    StoreLe32(bytes.data(), value);
    if (::pwrite(descriptor_, bytes.data(), bytes.size(), offset) ==
        static_cast<ssize_t>(bytes.size())) {
        return true;
    }
    Fail(errno);
    return false;
}

bool CWavWriter::SwitchToRf64() {
    // Back to front, so that each block is read before anything is written over it.
    constexpr uint64_t kShift = kRf64HeaderBytes - kHeaderBytes;
    const uint64_t headerBytes = header_.size();
    const uint64_t firstMoved = headerBytes - 8;  // the data chunk's header moves too
    std::vector<uint8_t> block(std::size_t{1} << 20);
    for (uint64_t end = fileBytes_; end > firstMoved;) {
        const uint64_t start =
            std::max<uint64_t>(firstMoved, end - std::min<uint64_t>(end, block.size()));
        const auto size = static_cast<std::size_t>(end - start);
        if (::pread(descriptor_, block.data(), size, static_cast<off_t>(start)) !=
                static_cast<ssize_t>(size) ||
            ::pwrite(descriptor_, block.data(), size, static_cast<off_t>(start + kShift)) !=
                static_cast<ssize_t>(size)) {
            Fail(errno == 0 ? EIO : errno);
            return false;
        }
        end = start;
    }
    const uint64_t dataBytes = fileBytes_ - headerBytes;
    const uint16_t blockAlign = static_cast<uint16_t>(header_[32] | (header_[33] << 8));
    std::vector<uint8_t> header(headerBytes + kShift);
    uint8_t* h = header.data();
    StoreFourCc(h, "RF64");
    StoreLe32(h + 4, 0xFFFFFFFF);  // the sizes are in ds64
    StoreFourCc(h + 8, "WAVE");
    StoreFourCc(h + 12, "ds64");
    StoreLe32(h + 16, 28);
    const auto store64 = [](uint8_t* at, uint64_t value) {
        StoreLe32(at, static_cast<uint32_t>(value));
        StoreLe32(at + 4, static_cast<uint32_t>(value >> 32));
    };
    store64(h + 20, fileBytes_ + kShift - 8);                      // RIFF size
    store64(h + 28, dataBytes);                                    // data size
    store64(h + 36, blockAlign > 0 ? dataBytes / blockAlign : 0);  // frames
    StoreLe32(h + 44, 0);                                          // no table of other sizes
    // The fmt chunk as it was, then the data chunk's header.
    std::copy(header_.begin() + 12, header_.end() - 8, h + 48);
    // A fact chunk's 32-bit count gives way to the ds64 chunk's.
    if (HasFactChunk()) StoreLe32(h + header.size() - 12, 0xFFFFFFFF);
    StoreFourCc(h + header.size() - 8, "data");
    StoreLe32(h + header.size() - 4, 0xFFFFFFFF);
    if (::pwrite(descriptor_, header.data(), header.size(), 0) !=
        static_cast<ssize_t>(header.size())) {
        Fail(errno);
        return false;
    }
    fileBytes_ += kShift;
    return true;
}

bool CWavWriter::Close() {
    if (!IsOpen()) return true;
    bool ok = Flush();
    if (ok && fileBytes_ > riffFileBytes_) {
        ok = SwitchToRf64();
    } else if (fileBytes_ >= header_.size()) {
        // The sizes describe what actually reached the file, even after a failed write.
        const auto field = [](uint64_t size) {
            return static_cast<uint32_t>(std::min<uint64_t>(size, 0xFFFFFFFF));
        };
        ok = PatchSize(kRiffSizeOffset, field(fileBytes_ - 8)) && ok;
        const auto dataSizeOffset = static_cast<uint32_t>(header_.size() - 4);
        ok = PatchSize(dataSizeOffset, field(fileBytes_ - header_.size())) && ok;
        if (HasFactChunk()) {
            const uint32_t blockAlign = header_[32] | (header_[33] << 8);
            const uint64_t frames = blockAlign > 0 ? (fileBytes_ - header_.size()) / blockAlign : 0;
            ok = PatchSize(dataSizeOffset - 8, field(frames)) && ok;
        }
    }
    if (::close(descriptor_) != 0) {
        Fail(errno);
        ok = false;
    }
    descriptor_ = -1;
    failed_ = false;
    return ok;
}

}  // namespace sonalto
