/*
 * Decodes an Ogg Opus file packet by packet and hands the result out as left and right samples in
 * chunks of the caller's size. Open reads the properties and sizes one buffer, float or 16-bit, so
 * the sample kind has to be chosen before it. Read then calls DecodeMore whenever the folded block
 * has run dry, and DecodeMore passes the interleaved samples through FoldInto into that block. The
 * ended_ flag stops further decoding until the next Open.
 */
#include "codecs/decoders/opus_decoder.h"

#include <opus/opusfile.h>

#include <algorithm>
#include <cstring>

#include "base/system_message.h"
#include "base/text_encoding.h"
#include "codecs/processing/stereo_downmix.h"

namespace sonalto {
namespace {

// The longest Opus packet decodes to 120 ms: 5760 samples per channel at 48 kHz.
constexpr std::size_t kMaxPacketSamples = 5760;

// Mapping family 1 uses the Vorbis channel order; family 0 is mono or stereo; any other family
// leaves the meaning of the channels to the application.
std::vector<uint32_t> OpusSpeakers(const OpusHead* head, int channels) {
    // A zero entry carries no speaker flag: four channels of family 255 give {0, 0, 0, 0}. A null
    // head is treated like families 0 and 1.
    if (head != nullptr && head->mapping_family > 1) {
        return std::vector<uint32_t>(static_cast<std::size_t>(channels), 0);
    }
    return VorbisSpeakers(channels);
}

}  // namespace

void COpusDecoder::FileCloser::operator()(OggOpusFile* file) const {
    op_free(file);
}

COpusDecoder::COpusDecoder() = default;

COpusDecoder::~COpusDecoder() = default;

// The settings downmix_ and floatOutput_ survive this, as does openFailure_, so a caller can
// choose them before Open, which itself starts with Close.
void COpusDecoder::ResetProperties() {
    channels = inputSampleRate = outputGain = preSkip = averageBitRate = 0;
    totalSamples = 0;
    comments.clear();
    foldChannels_ = 0;
    fold_.reset();
    interleaved_.clear();
    block_.Clear();
    floatBlock_.Clear();
    ended_ = false;
}

void COpusDecoder::Close() {
    file_.reset();
    ResetProperties();
}

bool COpusDecoder::Open(const std::string& path) {
    Close();
    openFailure_ = {};
    int error = 0;
    file_.reset(op_open_file(path.c_str(), &error));
    if (!file_) {
        // The system's own reason is looked for first, so that a missing or forbidden file is not
        // reported as one that is not Opus.
        const std::string unreadable = OpenForReadingFailure(path);
        if (!unreadable.empty()) {
            openFailure_ = Reason(ReasonCode::CannotOpenFile, unreadable);
        } else if (error == OP_EVERSION || error == OP_EIMPL) {
            openFailure_ = Reason(ReasonCode::OpusStreamUnsupported);
        } else {
            openFailure_ = Reason(ReasonCode::NotOpusFile);
        }
        return false;
    }
    const OpusHead* head = op_head(file_.get(), 0);
    if (head == nullptr || head->channel_count < 1) {
        Close();
        openFailure_ = Reason(ReasonCode::NotOpusFile);
        return false;
    }
    channels = head->channel_count;
    inputSampleRate = static_cast<int32_t>(head->input_sample_rate);
    outputGain = head->output_gain;
    preSkip = static_cast<int32_t>(head->pre_skip);
    // Link -1 asks for the whole file. The library answers with a negative code when it cannot
    // tell, for instance on a stream without seeking, and that becomes 0.
    const ogg_int64_t total = op_pcm_total(file_.get(), -1);
    totalSamples = total > 0 ? static_cast<uint64_t>(total) : 0;
    const opus_int32 bitRate = op_bitrate(file_.get(), -1);
    averageBitRate = bitRate > 0 ? bitRate : 0;

    if (const OpusTags* tags = op_tags(file_.get(), 0)) {
        for (int i = 0; i < tags->comments; ++i) {
            const char* bytes = tags->user_comments[i];
            const int length = tags->comment_lengths[i];
            if (bytes == nullptr || length <= 0) continue;
            // The stored length may run past a zero byte: "TITLE=a", a zero and "b" have length 9,
            // but only the first 7 bytes are kept.
            const std::string_view text(bytes, strnlen(bytes, static_cast<std::size_t>(length)));
            if (text.find('=') == std::string_view::npos) continue;
            comments.push_back(NormaliseUtf8(text));
        }
    }
    // The library counts its buffer in values, not in samples per channel: six channels need 5760
    // * 6 = 34560. At least two channels are allowed for, so a mono file chained to a stereo link
    // still takes a whole packet in one read.
    const std::size_t values = kMaxPacketSamples * static_cast<std::size_t>(std::max(channels, 2));
    if (floatOutput_) {
        floats_.resize(values);
    } else {
        interleaved_.resize(values);
    }
    return true;
}

// One op_read, folded to left and right. False on an error the stream cannot go on from.
bool COpusDecoder::DecodeMore() {
    // Starting from OP_HOLE makes the loop run at least once; it leaves at the first result that
    // is not a hole.
    int samples = OP_HOLE;
    int link = 0;
    for (int holes = 0; holes < kMaxConsecutiveHoles && samples == OP_HOLE; ++holes) {
        samples = floatOutput_ ? op_read_float(file_.get(), floats_.data(),
                                               static_cast<int>(floats_.size()), &link)
                               : op_read(file_.get(), interleaved_.data(),
                                         static_cast<int>(interleaved_.size()), &link);
    }
    if (samples == OP_HOLE || samples == 0) {
        ended_ = true;  // the end, or a stream that yields nothing but holes
        return true;
    }
    if (samples < 0) return false;

    // A chained file may change its channel count from one link to the next.
    const OpusHead* head = op_head(file_.get(), link);
    const int linkChannels = head != nullptr ? head->channel_count : channels;
    // Built at the first read and not in Open, since the layout belongs to the link the samples
    // came from. A step from 2 to 6 channels makes a new fold before any sample of the new link is
    // used.
    if (!fold_ || linkChannels != foldChannels_) {
        fold_.emplace(OpusSpeakers(head, linkChannels), downmix_);
        foldChannels_ = linkChannels;
    }
    const auto count = static_cast<std::size_t>(samples);
    if (floatOutput_) {
        FoldInto(floats_.data(), count, linkChannels, floatBlock_);
    } else {
        FoldInto(interleaved_.data(), count, linkChannels, block_);
    }
    return true;
}

template <typename Sample, typename Block>
void COpusDecoder::FoldInto(const Sample* interleaved, std::size_t count, int linkChannels,
                            Block& block) {
    // The block must have room for count samples before left(i) and right(i) are written. Sample i
    // starts at value i * linkChannels, so sample 3 of a six-channel link starts at 18.
    block.Refill(count);
    for (std::size_t i = 0; i < count; ++i) {
        fold_->Fold(interleaved + i * static_cast<std::size_t>(linkChannels), block.left(i),
                    block.right(i));
        if (linkChannels == 1) block.right(i) = block.left(i);  // a mono link inside stereo
    }
}

bool COpusDecoder::Read(PcmChunk& chunk) {
    chunk.count = 0;
    if (!file_ || chunk.left == nullptr) {
        chunk.endOfStream = 1;
        return true;
    }
    auto drained = [&] { return floatOutput_ ? floatBlock_.drained() : block_.drained(); };
    // Decoding waits until the block is drained, because a refill would overwrite samples not yet
    // handed out.
    while (drained() && !ended_) {
        if (!DecodeMore()) {
            // Later calls then skip DecodeMore instead of reading on after the error.
            ended_ = true;
            chunk.endOfStream = 1;
            return false;
        }
    }
    if (floatOutput_) {
        // The first link's channel count decides this for the whole file, so the number of output
        // channels stays the same across links.
        floatBlock_.HandOut(chunk, outChannels() == 2);
    } else {
        block_.HandOut(chunk, outChannels() == 2);
    }
    return true;
}

}  // namespace sonalto
