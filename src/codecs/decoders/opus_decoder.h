#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/reason.h"
#include "codecs/decoders/folded_block.h"
#include "codecs/pcm_chunk.h"
#include "codecs/processing/stereo_fold.h"

struct OggOpusFile;

namespace sonalto {

// Opens an Ogg Opus file through opusfile, reports its properties and comments, and delivers
// 16-bit PCM at 48 kHz, the rate Opus always decodes at: mono, stereo, or the front left and
// right (or the mix) of a wider stream. The library applies the pre-skip and the header's output
// gain.
class COpusDecoder {
  public:
    static constexpr int32_t kOutputRate = 48000;

    COpusDecoder();
    virtual ~COpusDecoder();
    COpusDecoder(const COpusDecoder&) = delete;
    COpusDecoder& operator=(const COpusDecoder&) = delete;

    bool Open(const std::string& path);
    // Before Open: a stream of more than two channels is mixed down to stereo.
    void SetDownmix(bool downmix) { downmix_ = downmix; }
    // Read writes float samples (full scale at -1.0 and 1.0) as libopus decodes them, not 16-bit
    // ones.
    void SetFloatOutput(bool floating) { floatOutput_ = floating; }
    bool floatOutput() const { return floatOutput_; }
    // Up to kMaxChunkSamples int16_t (or float) samples per channel; count 0 with endOfStream 1
    // at the end.
    // False on a decoding error the stream cannot go on from.
    bool Read(PcmChunk& chunk);
    void Close();

    int32_t channels = 0;         // of the first link
    int32_t inputSampleRate = 0;  // what the encoder was given; informative only
    int32_t outputGain = 0;       // Q7.8 dB, as the header states
    int32_t preSkip = 0;          // samples at 48 kHz
    int32_t averageBitRate = 0;   // bits per second over the whole file; 0 when unknown
    uint64_t totalSamples = 0;    // at 48 kHz, after the pre-skip
    // "KEY=value", well-formed UTF-8, every comment of the first link in order (pictures are
    // METADATA_BLOCK_PICTURE comments already).
    std::vector<std::string> comments;
    // Why the last Open failed, in a few words; empty after a success.
    const Reason& OpenFailure() const { return openFailure_; }

    int32_t outChannels() const { return channels < 2 ? 1 : 2; }

    // Consecutive holes in the data after which the stream is taken as ended.
    static constexpr int kMaxConsecutiveHoles = 64;

  private:
    Reason openFailure_;
    struct FileCloser {
        void operator()(OggOpusFile* file) const;
    };

    void ResetProperties();
    bool DecodeMore();
    // The samples of one read folded into `block`.
    template <typename Sample, typename Block>
    void FoldInto(const Sample* interleaved, std::size_t count, int linkChannels, Block& block);

    std::unique_ptr<OggOpusFile, FileCloser> file_;
    bool downmix_ = false;
    int32_t foldChannels_ = 0;  // the channel count fold_ was made for
    std::optional<StereoFold> fold_;
    std::vector<int16_t> interleaved_;  // one op_read's worth of every channel
    std::vector<float> floats_;         // the same for a float read
    bool floatOutput_ = false;
    FoldedBlock block_;
    BasicFoldedBlock<float> floatBlock_;
    bool ended_ = false;
};

}  // namespace sonalto
