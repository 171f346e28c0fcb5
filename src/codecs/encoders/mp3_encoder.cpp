#include "codecs/encoders/mp3_encoder.h"

#include <fcntl.h>
#include <lame/lame.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>

#include "codecs/encoders/lame_warm_up.h"
#include "codecs/pcm_chunk.h"

namespace sonalto {
namespace {

// Room for the frames of one call: LAME needs at most 1.25 x samples + 7200 bytes, 8640 for
// the largest chunk, and the flush at the end needs at most 7200.
constexpr std::size_t kOutputBytes = 16384;

}  // namespace

void CMp3Encoder::LameCloser::operator()(lame_global_flags* lame) const {
    lame_close(lame);
}

CMp3Encoder::~CMp3Encoder() {
    Close();
}

bool CMp3Encoder::Open(const std::string& path) {
    Close();
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        writeError_ = errno;
        return false;
    }
    if (Open(descriptor)) return true;
    // Nothing can be encoded into the file just created: leave no empty target behind.
    std::remove(path.c_str());
    return false;
}

bool CMp3Encoder::Open(int descriptor) {
    Close();
    writeError_ = 0;
    encodeError_ = 0;
    lacksGaplessHeader_ = false;
    file_.reset(descriptor < 0 ? nullptr : ::fdopen(descriptor, "wb"));
    if (!file_) {
        writeError_ = descriptor < 0 ? EBADF : errno;
        if (descriptor >= 0) ::close(descriptor);
        return false;
    }
    WarmUpLame();
    lame_.reset(lame_init());
    if (!lame_) {
        file_.reset();
        return false;
    }
    // LAME writes no tag of its own: the caller's ID3v2 tag goes first, its ID3v1 block last.
    lame_set_write_id3tag_automatic(lame_.get(), 0);
    output_.resize(kOutputBytes);
    return true;
}

void CMp3Encoder::SetInputSampleRate(int32_t rate) {
    if (lame_) lame_set_in_samplerate(lame_.get(), rate);
}

void CMp3Encoder::SetChannels(int32_t channels) {
    if (lame_) lame_set_num_channels(lame_.get(), std::clamp(channels, 1, 2));
}

void CMp3Encoder::SetOutputSampleRate(int32_t rate) {
    if (lame_) lame_set_out_samplerate(lame_.get(), rate);
}

void CMp3Encoder::SetBitRate(int32_t kbps) {
    if (lame_) lame_set_brate(lame_.get(), std::clamp(kbps, 8, 320));
}

void CMp3Encoder::SetMode(int32_t mode) {
    if (!lame_) return;
    // Stereo, joint stereo and mono; dual channel and anything unknown become stereo.
    const MPEG_mode lameMode =
        (mode == JOINT_STEREO || mode == MONO) ? static_cast<MPEG_mode>(mode) : STEREO;
    lame_set_mode(lame_.get(), lameMode);
}

void CMp3Encoder::SetVbrQuality(int32_t quality) {
    vbrQuality_ = std::clamp(quality, 0, 9);
}

bool CMp3Encoder::Start() {
    if (!lame_ || started_) return false;
    // LAME puts an empty header frame first and fills it in at the end (see Close); with VBR it
    // also carries the seek table that makes seeking in a variable-rate file accurate.
    lame_set_bWriteVbrTag(lame_.get(), 1);
    if (vbrQuality_) {
        lame_set_VBR(lame_.get(), vbr_default);
        lame_set_VBR_q(lame_.get(), *vbrQuality_);
    } else {
        lame_set_VBR(lame_.get(), vbr_off);
    }
    started_ = lame_init_params(lame_.get()) >= 0;
    if (started_) {
        // LAME resamples inside the call: far below the output rate, one input sample becomes
        // many output samples, and the silence the flush pads with (two frames' worth at the
        // input rate) grows by the same factor. The buffer holds what a slice or the flush gives.
        const int32_t in = std::max(lame_get_in_samplerate(lame_.get()), 1);
        const int32_t out = std::max(lame_get_out_samplerate(lame_.get()), 1);
        const std::size_t ratio = static_cast<std::size_t>((out + in - 1) / in);
        output_.resize(std::max<std::size_t>(
            kOutputBytes, std::size_t{2} * kMaxChunkSamples * ratio * 5 / 4 + 7200));
        // Only the ID3v2 tag comes before the frames, and it is written before Start.
        firstFrameOffset_ = std::ftell(file_.get());
        if (firstFrameOffset_ < 0) firstFrameOffset_ = 0;
    }
    return started_;
}

int32_t CMp3Encoder::outputSampleRate() const {
    return started_ ? lame_get_out_samplerate(lame_.get()) : 0;
}

void CMp3Encoder::SetId3v1Tag(const std::array<uint8_t, 128>& block) {
    tag_ = block;
}

bool CMp3Encoder::WriteId3v2Tag(const std::vector<uint8_t>& tag) {
    if (!file_ || std::ftell(file_.get()) != 0) return false;
    return tag.empty() || WriteAll(tag.data(), tag.size());
}

bool CMp3Encoder::RewriteId3v2Tag(const std::vector<uint8_t>& tag) {
    if (!file_ || !started_ || tag.size() != static_cast<std::size_t>(firstFrameOffset_)) {
        return false;
    }
    // The same stream, positioned back to its start: the file is never reopened by name.
    if (std::fseek(file_.get(), 0, SEEK_SET) != 0) {
        if (writeError_ == 0) writeError_ = errno;
        return false;
    }
    const bool written = tag.empty() || WriteAll(tag.data(), tag.size());
    if (std::fseek(file_.get(), 0, SEEK_END) != 0) {
        if (writeError_ == 0) writeError_ = errno;
        return false;
    }
    return written;
}

bool CMp3Encoder::WriteAll(const unsigned char* bytes, std::size_t size) {
    if (std::fwrite(bytes, 1, size, file_.get()) == size) return true;
    if (writeError_ == 0) writeError_ = errno;
    return false;
}

bool CMp3Encoder::Encode(const int16_t* left, const int16_t* right, int32_t count) {
    return EncodeSlices(left, right, count,
                        [this](const int16_t* l, const int16_t* r, int32_t slice) {
                            return lame_encode_buffer(lame_.get(), l, r, slice, output_.data(),
                                                      static_cast<int>(output_.size()));
                        });
}

bool CMp3Encoder::EncodeInt32(const int32_t* left, const int32_t* right, int32_t count) {
    return EncodeSlices(left, right, count,
                        [this](const int32_t* l, const int32_t* r, int32_t slice) {
                            return lame_encode_buffer_int(lame_.get(), l, r, slice, output_.data(),
                                                          static_cast<int>(output_.size()));
                        });
}

template <typename Sample, typename EncodeSlice>
bool CMp3Encoder::EncodeSlices(const Sample* left, const Sample* right, int32_t count,
                               EncodeSlice encode) {
    if (!file_ || !started_) return false;
    if (count <= 0) return true;
    if (left == nullptr) return false;
    // LAME reads the right buffer only for two input channels.
    if (right == nullptr) right = left;
    // A chunk never exceeds one MPEG frame, but slicing keeps every call inside the buffer.
    for (int32_t done = 0; done < count;) {
        const int32_t slice = std::min(count - done, kMaxChunkSamples);
        const int bytes = encode(left + done, right + done, slice);
        if (bytes < 0) {
            if (encodeError_ == 0) encodeError_ = bytes;
            return false;
        }
        if (bytes > 0 && !WriteAll(output_.data(), static_cast<std::size_t>(bytes))) return false;
        done += slice;
    }
    return true;
}

bool CMp3Encoder::FillInHeaderFrame() {
    const std::size_t size = lame_get_lametag_frame(lame_.get(), output_.data(), output_.size());
    if (size == 0) {
        // LAME leaves the frame out when it does not fit a frame of this bit rate and rate
        // (8 kbit/s at 8 kHz, for one).
        lacksGaplessHeader_ = true;
        return true;
    }
    if (size > output_.size()) return false;
    if (headerGains_) PutLameTagGains(std::span<uint8_t>(output_.data(), size), *headerGains_);
    // The same stream, positioned back over the placeholder: the file is never reopened by name.
    if (std::fseek(file_.get(), firstFrameOffset_, SEEK_SET) != 0 ||
        !WriteAll(output_.data(), size) || std::fseek(file_.get(), 0, SEEK_END) != 0) {
        if (writeError_ == 0) writeError_ = errno;
        return false;
    }
    return true;
}

bool CMp3Encoder::Close() {
    if (!file_) {
        lame_.reset();
        started_ = false;
        vbrQuality_.reset();
        tag_.reset();
        headerGains_.reset();
        return true;
    }
    bool complete = true;
    if (started_) {
        const int bytes =
            lame_encode_flush(lame_.get(), output_.data(), static_cast<int>(output_.size()));
        if (bytes < 0 && encodeError_ == 0) encodeError_ = bytes;
        if (bytes < 0 ||
            (bytes > 0 && !WriteAll(output_.data(), static_cast<std::size_t>(bytes)))) {
            complete = false;
        }
    }
    if (tag_ && !WriteAll(tag_->data(), tag_->size())) complete = false;
    if (started_ && complete && !FillInHeaderFrame()) complete = false;
    if (std::fclose(file_.release()) != 0) {
        if (writeError_ == 0) writeError_ = errno;
        complete = false;
    }
    tag_.reset();
    headerGains_.reset();
    lame_.reset();
    started_ = false;
    vbrQuality_.reset();
    return complete;
}

}  // namespace sonalto
