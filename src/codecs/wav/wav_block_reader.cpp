// Block reader of CWavReader: Microsoft ADPCM, IMA ADPCM and GSM 06.10 data, decoded one whole
// block at a time and handed out 1152 frames per call; what a call leaves of a block stays
// pending for the next one.
#include "codecs/blocks/adpcm.h"
#include "codecs/blocks/gsm_block.h"
#include "codecs/wav/wav_reader.h"

namespace sonalto {

void CWavReader::CopyPendingFrames(PcmChunk& chunk, int32_t& frames) {
    auto* left = static_cast<int16_t*>(chunk.left);
    auto* right = static_cast<int16_t*>(chunk.right);
    const bool stereo = outChannels == 2;
    while (frames < kMaxChunkSamples && blockPosition_ < blockSamples_) {
        left[frames] = decoded_[blockPosition_++];
        if (stereo && blockPosition_ < blockSamples_) {
            const int16_t value = decoded_[blockPosition_++];
            if (right) right[frames] = value;
        }
        ++frames;
    }
    if (blockPosition_ >= blockSamples_) blockPosition_ = 0;
}

bool CWavReader::ReadBlocks(PcmChunk& chunk) {
    int32_t frames = 0;
    if (blockPosition_ > 0) CopyPendingFrames(chunk, frames);
    while (frames < kMaxChunkSamples) {
        const auto request = static_cast<std::size_t>(
            std::min<uint64_t>(static_cast<uint64_t>(blockBytes_), dataRemaining));
        dataRemaining -= request;
        const std::size_t received = std::fread(blockBuffer_.data(), 1, request, file_.get());
        if (received < static_cast<std::size_t>(blockBytes_)) {
            chunk.endOfStream = 1;  // a partial final block is dropped
            break;
        }
        if (!DecodeNextBlock()) break;  // the stream ends here; endOfStream stays as it is
        blockPosition_ = 0;
        CopyPendingFrames(chunk, frames);
    }
    chunk.count = frames;
    return frames > 0;
}

bool CWavReader::DecodeNextBlock() {
    if (msAdpcm_) return msAdpcm_->DecodeBlock(blockBuffer_, decoded_) > 0;
    if (imaAdpcm_) return imaAdpcm_->DecodeBlock(blockBuffer_, decoded_);
    if (gsm_) {
        return gsm_->DecodeBlock(std::span<const uint8_t, GsmBlockDecoder::kBlockBytes>(
                                     blockBuffer_.data(), GsmBlockDecoder::kBlockBytes),
                                 std::span<int16_t, GsmBlockDecoder::kBlockSamples>(
                                     decoded_.data(), GsmBlockDecoder::kBlockSamples));
    }
    return false;
}

}  // namespace sonalto
