#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/reason.h"
#include "codecs/decoders/folded_block.h"
#include "codecs/pcm_chunk.h"
#include "codecs/processing/stereo_fold.h"
#include "tags/full_tag.h"

namespace sonalto {

// Opens a FLAC stream, native (".flac") or inside Ogg, through libFLAC; reports its STREAMINFO
// and its tags, and delivers PCM at the stream's resolution: up to 16 bits as 16-bit samples,
// 17 to 24 bits as 24-bit ones, wider as 32-bit ones (narrower samples are shifted up, so full
// scale stays full scale); mono, stereo, or the front left and right (or the mix) of a wider
// stream. The decoder checks the audio against the stream's MD5 signature.
class CFlacDecoder {
  public:
    CFlacDecoder();
    virtual ~CFlacDecoder();
    CFlacDecoder(const CFlacDecoder&) = delete;
    CFlacDecoder& operator=(const CFlacDecoder&) = delete;

    // Reads the metadata; the audio is decoded only by Read.
    bool Open(const std::string& path);
    // Before Open: a stream of more than two channels is mixed down to stereo instead of
    // delivering its front pair.
    void SetDownmix(bool downmix) { downmix_ = downmix; }
    // Up to kMaxChunkSamples samples per channel of outBits() (int16_t for 16, else int32_t);
    // count 0 with endOfStream 1 at the end.
    // False when the stream cannot be decoded on (a fatal error; the conversion fails).
    bool Read(PcmChunk& chunk);
    void Close();

    // What went wrong with the audio decoded so far, once the stream has ended: frames that
    // failed to decode, and audio that does not match the MD5 signature. Empty when none.
    Reason Damage() const;

    bool inOgg = false;
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int32_t bitsPerSample = 0;
    // Per channel; STREAMINFO's, or when it states none, the last Ogg page's granule or the
    // count of a native stream's frames. 0 when neither finds it.
    uint64_t totalSamples = 0;
    bool hasMd5 = false;  // the signature is not all zeros
    std::array<uint8_t, 16> md5{};
    // "KEY=value", well-formed UTF-8, every comment of the stream in order.
    std::vector<std::string> comments;
    std::vector<TagPicture> pictures;
    // Why the last Open failed, in a few words; empty after a success.
    const Reason& OpenFailure() const { return openFailure_; }

    // Channels delivered: 1 or 2.
    int32_t outChannels() const { return channels < 2 ? 1 : 2; }
    // The width delivered: 16, 24 or 32.
    int32_t outBits() const {
        if (bitsPerSample <= 16) return 16;
        return bitsPerSample <= 24 ? 24 : 32;
    }
    // The comments, with every picture block as a METADATA_BLOCK_PICTURE comment, as an Ogg
    // stream would carry them.
    std::vector<std::string> AllComments() const;

  private:
    Reason openFailure_;
    // Owns libFLAC's decoder (its type is an unnamed struct that cannot be declared here).
    struct Stream;
    struct Callbacks;

    void ResetProperties();
    void TakeFrame(const int32_t* const* samples, uint32_t blockSize, uint32_t frameChannels,
                   uint32_t frameBits);
    void FinishStream();

    std::unique_ptr<Stream> stream_;
    bool downmix_ = false;
    std::optional<StereoFold> fold_;
    template <typename Block>
    void FillBlock(Block& block, const int32_t* const* samples, uint32_t blockSize,
                   uint32_t frameChannels, uint32_t frameBits);

    FoldedBlock block_;          // a stream of up to 16 bits
    WideFoldedBlock wideBlock_;  // a wider one
    bool ended_ = false;
    bool frameRefused_ = false;  // a frame whose layout differs from STREAMINFO's
    uint64_t badFrames_ = 0;
    bool md5Mismatch_ = false;
};

}  // namespace sonalto
