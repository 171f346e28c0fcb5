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
constexpr uint32_t kDataSizeOffset = 40;
// A chunk or form name: its four letters, without the literal's terminating zero.
void StoreFourCc(uint8_t* at, const char (&name)[5]) {
    std::copy_n(name, 4, at);
}

constexpr uint32_t kPlaceholderSize = 4;  // what the size fields hold until Close

std::array<uint8_t, CWavWriter::kHeaderBytes> BuildHeader(uint16_t channels, uint16_t bitsPerSample,
                                                          uint32_t sampleRate) {
    std::array<uint8_t, CWavWriter::kHeaderBytes> header{};
    uint8_t* h = header.data();
    StoreFourCc(h, "RIFF");
    StoreLe32(h + 4, kPlaceholderSize);
    StoreFourCc(h + 8, "WAVE");
    StoreFourCc(h + 12, "fmt ");
    StoreLe32(h + 16, 16);
    StoreLe16(h + 20, 1);  // integer PCM
    StoreLe16(h + 22, channels);
    StoreLe32(h + 24, sampleRate);
    // 32-bit arithmetic, as the header fields are.
    StoreLe32(h + 28, static_cast<uint32_t>(channels * bitsPerSample * sampleRate / 8u));
    StoreLe16(h + 32, static_cast<uint16_t>(channels * bitsPerSample / 8));
    StoreLe16(h + 34, bitsPerSample);
    StoreFourCc(h + 36, "data");
    StoreLe32(h + 40, kPlaceholderSize);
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

}  // namespace

CWavWriter::CWavWriter(uint64_t maxFileBytes, uint64_t riffFileBytes)
    : maxFileBytes_(std::min(maxFileBytes, kMaxRf64FileBytes)),
      riffFileBytes_(std::min(riffFileBytes, kMaxFileBytes)) {}

CWavWriter::~CWavWriter() {
    Close();
}

bool CWavWriter::Create(const std::string& path, int stereo, uint16_t bitsPerSample,
                        uint32_t sampleRate) {
    Close();
    // Read as well as written: a file that becomes RF64 moves its data at Close.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        writeError_ = errno;
        return false;
    }
    return Create(descriptor, stereo, bitsPerSample, sampleRate);
}

bool CWavWriter::Create(int descriptor, int stereo, uint16_t bitsPerSample, uint32_t sampleRate) {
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
    header_ = BuildHeader(channels_, bitsPerSample, sampleRate);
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

template <typename Sample>
bool CWavWriter::WriteFrames(const Sample* left, const Sample* right, int32_t count) {
    if (!IsOpen() || failed_ || count < 0 || !left) return false;
    if (channels_ == 2 && !right) return false;
    const std::size_t frames = static_cast<std::size_t>(count);
    const std::size_t frameBytes = sizeof(Sample) * channels_;
    if (fileBytes_ + buffered_ + frames * frameBytes > maxFileBytes_) {
        Fail(EFBIG);  // never write part of a chunk that cannot fit
        return false;
    }
    const bool sameLayout = sizeof(Sample) == 1 || std::endian::native == std::endian::little;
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
                StoreSample(out, left[i]);
                if (channels_ == 2) StoreSample(out + sizeof(Sample), right[i]);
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
    constexpr uint64_t kFirstMoved = kHeaderBytes - 8;  // the data chunk's header moves too
    std::vector<uint8_t> block(std::size_t{1} << 20);
    for (uint64_t end = fileBytes_; end > kFirstMoved;) {
        const uint64_t start =
            std::max<uint64_t>(kFirstMoved, end - std::min<uint64_t>(end, block.size()));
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
    const uint64_t dataBytes = fileBytes_ - kHeaderBytes;
    const uint16_t blockAlign = static_cast<uint16_t>(header_[32] | (header_[33] << 8));
    std::array<uint8_t, kRf64HeaderBytes> header{};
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
    store64(h + 20, fileBytes_ + kShift - 8);                       // RIFF size
    store64(h + 28, dataBytes);                                     // data size
    store64(h + 36, blockAlign > 0 ? dataBytes / blockAlign : 0);   // frames
    StoreLe32(h + 44, 0);                                           // no table of other sizes
    std::copy(header_.begin() + 12, header_.begin() + 36, h + 48);  // the fmt chunk
    StoreFourCc(h + 72, "data");
    StoreLe32(h + 76, 0xFFFFFFFF);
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
    } else if (fileBytes_ >= kHeaderBytes) {
        // The sizes describe what actually reached the file, even after a failed write.
        const auto field = [](uint64_t size) {
            return static_cast<uint32_t>(std::min<uint64_t>(size, 0xFFFFFFFF));
        };
        ok = PatchSize(kRiffSizeOffset, field(fileBytes_ - 8)) && ok;
        ok = PatchSize(kDataSizeOffset, field(fileBytes_ - kHeaderBytes)) && ok;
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
