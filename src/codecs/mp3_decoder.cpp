#include "codecs/mp3_decoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/system_message.h"
#include "codecs/lame_decode_lock.h"
#include "codecs/lame_warm_up.h"
#include "codecs/mp3_frame_scan.h"
#include "tags/id3v2.h"

namespace sonalto {

namespace {

// The start-up reads into a 100-byte window; the frame search looks at its first 8 bytes.
constexpr size_t kWindowSize = 100;
constexpr uint32_t kUnknownLength = 0xFFFFFFFF;

// The decoder would print its complaints about broken frames to stderr; the outcome reaches
// the caller through the results instead.
void IgnoreReport(const char*, va_list) {}

}  // namespace

bool IsFrameHeaderCandidate(const uint8_t* w) {
    const bool sync = w[0] == 0xFF && (w[1] & 0xE0) == 0xE0;
    const bool versionValid = (w[1] & 0x18) != 0x08;
    const bool layerValid = (w[1] & 0x06) != 0;
    const bool bitrateValid = (w[2] & 0xF0) != 0xF0;
    const bool samplingRateValid = (w[2] & 0x0C) != 0x0C;
    const bool emphasisValid = (w[3] & 0x03) != 0x02;
    return sync && versionValid && layerValid && bitrateValid && samplingRateValid && emphasisValid;
}

void CMp3Decoder::HipDeleter::operator()(hip_global_struct* hip) const {
    hip_decode_exit(hip);
}

void CMp3Decoder::FileCloser::operator()(std::FILE* file) const {
    std::fclose(file);
}

CMp3Decoder::~CMp3Decoder() {
    Close();
}

bool CMp3Decoder::Open(const std::string& path) {
    Close();
    openFailure_.clear();
    path_ = path;
    ownedFile_.reset(std::fopen(path.c_str(), "rb"));
    if (!ownedFile_) {
        openFailure_ = "cannot open the file: " + SystemMessage(errno);
        return false;
    }
    stream_ = ownedFile_.get();
    if (StartStream()) return true;
    openFailure_ = "not a readable MP3 file: no MPEG audio frame found";
    return false;
}

bool CMp3Decoder::Attach(std::FILE* stream, const std::string& path) {
    Close();
    if (stream == nullptr) return false;
    path_ = path;
    stream_ = stream;
    return StartStream();
}

void CMp3Decoder::Close() {
    if (stream_ == nullptr) return;
    ownedFile_.reset();  // a borrowed stream was never put here
    stream_ = nullptr;
    id3v1_.reset();
    id3v2Offset_ = 0;
    id3v2Size_ = 0;
    id3v2_.reset();
    hip_.reset();
}

bool CMp3Decoder::StartStream() {
    WarmUpLame();
    // A fresh decoder per stream: nothing of a previous stream's buffered input survives.
    hip_.reset(hip_decode_init());
    if (!hip_) return false;
    hip_set_errorf(hip_.get(), IgnoreReport);
    hip_set_debugf(hip_.get(), IgnoreReport);
    hip_set_msgf(hip_.get(), IgnoreReport);
    bool falseSync = true;
    while (falseSync) {
        // A header that parsed to no bit rate was a false sync: search on from here with the
        // same decoder.
        falseSync = false;
        if (!StartFromHere(falseSync)) return false;
    }
    return true;
}

bool CMp3Decoder::StartFromHere(bool& falseSync) {
    info_ = StreamInfo{};
    std::array<uint8_t, kWindowSize> w{};
    int64_t tagTotal = 0;
    const long start = std::ftell(stream_);
    if (!ReadExact(w.data(), 4)) return false;

    if (std::memcmp(w.data(), "ID3", 3) == 0) {
        if (!ReadExact(w.data() + 4, 6)) return false;
        if (id3v2Size_ == 0 && start >= 0) {
            id3v2Offset_ = start;
            id3v2Size_ = Id3v2TagSize(std::span<const uint8_t, kId3v2HeaderSize>(w.data(), 10));
        }
        const long size = (static_cast<long>(w[6] & 0x7F) << 21) | ((w[7] & 0x7F) << 14) |
                          ((w[8] & 0x7F) << 7) | (w[9] & 0x7F);
        tagTotal = size + 10;
        if (std::fseek(stream_, size, SEEK_CUR) != 0) return false;
        if (!ReadExact(w.data(), 4)) return false;
    }

    // Some encoders put an "AiD" block of stated length before the audio.
    if (std::memcmp(w.data(), "AiD\x01", 4) == 0) {
        uint8_t length[2];
        if (!ReadExact(length, 2)) return false;
        const long total = length[0] | (length[1] << 8);
        std::fseek(stream_, total - 6, SEEK_CUR);
        if (!ReadExact(w.data(), 4)) return false;
    }

    if (!ReadExact(w.data() + 4, 4)) return false;
    // One header-like word is often chance (PCM data, a picture); a stream shows a run of them.
    while (!IsFrameHeaderCandidate(w.data()) || !FollowedByFrames(w.data())) {
        std::memmove(w.data(), w.data() + 1, 7);
        if (!ReadExact(w.data() + 7, 1)) return false;
    }
    const bool freeFormat = (w[2] & 0xF0) == 0;

    if (FeedWithHeaders(w.data(), 8) == -1) return false;
    while (info_.headerParsed == 0) {
        if (!ReadExact(w.data(), kWindowSize)) return false;
        if (FeedWithHeaders(w.data(), kWindowSize) == -1) return false;
    }

    if (info_.bitrate == 0 && !freeFormat) {
        falseSync = true;
        return true;
    }
    if (info_.totalframes > 0) return true;  // Xing or Info header: the decoder's own total
    if (info_.bitrate <= 0) return true;
    EstimateLength(tagTotal);
    return true;
}

void CMp3Decoder::EstimateLength(int64_t tagTotal) {
    info_.nsamp = kUnknownLength;
    std::error_code error;
    const auto fileSize = std::filesystem::file_size(path_, error);
    if (error) return;
    // Whole seconds at the first frame's bit rate; whatever is not audio (an ID3v1 block, an
    // "AiD" header, the rest of a WAV file) counts as audio here.
    const int64_t seconds = ((static_cast<int64_t>(fileSize) - tagTotal) * 8) /
                            (static_cast<int64_t>(info_.bitrate) * 1000);
    info_.nsamp = static_cast<uint32_t>(seconds * info_.samplerate);
}

bool CMp3Decoder::FollowedByFrames(const uint8_t* header) {
    const auto first = ParseFrameHeader(std::span(header, 4));
    // A free-format frame gives no length to follow; the decoder judges it alone.
    if (!first || first->bitRate == 0) return first.has_value();
    const long resume = std::ftell(stream_);
    if (resume < 0) return true;  // not seekable: no way to look ahead
    long next = resume - 8 + first->frameBytes;
    bool followed = true;
    for (int frame = 1; frame < kConsecutiveFrames; ++frame) {
        std::array<uint8_t, 4> word{};
        if (std::fseek(stream_, next, SEEK_SET) != 0 || !ReadExact(word.data(), 4)) {
            break;  // the stream ends after its frames
        }
        if (std::memcmp(word.data(), "TAG", 3) == 0) break;  // an ID3v1 tag ends it
        const auto following = ParseFrameHeader(word);
        if (!following || following->bitRate == 0 || following->version != first->version ||
            following->layer != first->layer || following->sampleRate != first->sampleRate) {
            followed = false;
            break;
        }
        next += following->frameBytes;
    }
    std::clearerr(stream_);
    std::fseek(stream_, resume, SEEK_SET);
    return followed;
}

bool CMp3Decoder::ReadExact(uint8_t* dest, size_t size) {
    return std::fread(dest, 1, size, stream_) == size;
}

namespace {

mp3data_struct ToLame(const auto& info) {
    mp3data_struct data{};
    data.header_parsed = info.headerParsed;
    data.stereo = info.stereo;
    data.samplerate = info.samplerate;
    data.bitrate = info.bitrate;
    data.mode = info.mode;
    data.mode_ext = info.modeExt;
    data.framesize = info.framesize;
    data.nsamp = info.nsamp;
    data.totalframes = info.totalframes;
    data.framenum = info.framenum;
    return data;
}

void FromLame(const mp3data_struct& data, auto& info) {
    info.headerParsed = data.header_parsed;
    info.stereo = data.stereo;
    info.samplerate = data.samplerate;
    info.bitrate = data.bitrate;
    info.mode = data.mode;
    info.modeExt = data.mode_ext;
    info.framesize = data.framesize;
    info.nsamp = data.nsamp;
    info.totalframes = data.totalframes;
    info.framenum = data.framenum;
}

}  // namespace

int CMp3Decoder::FeedWithHeaders(uint8_t* data, size_t size) {
    mp3data_struct lameInfo = ToLame(info_);
    int encoderDelay = 0;
    int encoderPadding = 0;
    // Samples decoded while the stream starts up are dropped.
    const auto decoding = LockLameDecoding();
    const int result =
        hip_decode1_headersB(hip_.get(), data, size, scratchLeft_.data(), scratchRight_.data(),
                             &lameInfo, &encoderDelay, &encoderPadding);
    FromLame(lameInfo, info_);
    return result;
}

int CMp3Decoder::Feed(uint8_t* data, size_t size, int16_t* left, int16_t* right) {
    mp3data_struct lameInfo = ToLame(info_);
    const auto decoding = LockLameDecoding();
    const int result = hip_decode1_headers(hip_.get(), data, size, left, right, &lameInfo);
    FromLame(lameInfo, info_);
    return result;
}

bool CMp3Decoder::Read(PcmChunk& chunk) {
    chunk.count = 0;
    if (stream_ == nullptr || !hip_) return false;
    int16_t* left = chunk.left ? static_cast<int16_t*>(chunk.left) : scratchLeft_.data();
    // A stream may turn stereo after a mono start; without a right buffer those samples go
    // to scratch rather than through a null pointer.
    int16_t* right = chunk.right ? static_cast<int16_t*>(chunk.right) : scratchRight_.data();

    // Frames already buffered in the decoder come out first.
    int n = Feed(input_.data(), 0, left, right);
    if (n > 0) {
        chunk.count = n;
        return true;
    }
    if (n == -1) return false;

    for (;;) {
        const size_t got = std::fread(input_.data(), 1, input_.size(), stream_);
        if (got > 0) {
            n = Feed(input_.data(), got, left, right);
            if (n > 0) {
                chunk.count = n;
                return true;
            }
            if (n == -1) return false;
            continue;
        }
        n = Feed(input_.data(), 0, left, right);
        if (n > 0) {
            chunk.count = n;
            return true;
        }
        chunk.endOfStream = 1;
        return n == 0;
    }
}

const std::array<uint8_t, 128>* CMp3Decoder::GetId3v1Tag() {
    if (id3v1_) return &*id3v1_;
    if (stream_ == nullptr) return nullptr;
    const long position = std::ftell(stream_);
    if (position < 0 || std::fseek(stream_, -128, SEEK_END) != 0) return nullptr;
    std::array<uint8_t, 128> block{};
    if (ReadExact(block.data(), 3) && std::memcmp(block.data(), "TAG", 3) == 0 &&
        ReadExact(block.data() + 3, 125)) {
        id3v1_ = block;
    }
    std::fseek(stream_, position, SEEK_SET);
    return id3v1_ ? &*id3v1_ : nullptr;
}

const FullTag* CMp3Decoder::GetId3v2Tag() {
    if (!id3v2_) {
        id3v2_.emplace();
        if (stream_ == nullptr || id3v2Size_ == 0 || id3v2Size_ > kMaxId3v2Bytes) return nullptr;
        const long position = std::ftell(stream_);
        if (position < 0 || std::fseek(stream_, 0, SEEK_END) != 0) return nullptr;
        const long end = std::ftell(stream_);
        // A tag cut short by the end of the file is read as far as it goes.
        const auto available = static_cast<std::size_t>(std::max(0L, end - id3v2Offset_));
        std::vector<uint8_t> bytes(std::min(id3v2Size_, available));
        if (std::fseek(stream_, id3v2Offset_, SEEK_SET) == 0) {
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream_));
        } else {
            bytes.clear();
        }
        std::fseek(stream_, position, SEEK_SET);
        *id3v2_ = ParseId3v2(bytes);
    }
    return *id3v2_ ? &**id3v2_ : nullptr;
}

int CMp3Decoder::GetChannelMode() const {
    switch (info_.mode) {
        case 0:
        case 1:
        case 2:
            return info_.mode;
        default:
            return 3;
    }
}

int32_t CMp3Decoder::channels() const {
    return info_.stereo;
}
int32_t CMp3Decoder::sampleRate() const {
    return info_.samplerate;
}
int32_t CMp3Decoder::bitrate() const {
    return info_.bitrate;
}
int32_t CMp3Decoder::mode() const {
    return info_.mode;
}
uint32_t CMp3Decoder::totalSamples() const {
    return static_cast<uint32_t>(info_.nsamp);
}

}  // namespace sonalto
