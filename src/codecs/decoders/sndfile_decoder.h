#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/reason.h"
#include "codecs/pcm_chunk.h"
#include "codecs/processing/stereo_fold.h"

struct sf_private_tag;

namespace sonalto {

// The containers read through libsndfile.
enum class SndfileContainer {
    Aiff,    // AIFF and AIFF-C (".aif", ".aiff", ".aifc")
    Wave64,  // Sony Wave64 (".w64"): RIFF with 64-bit sizes
};

// Opens an AIFF, AIFF-C or Wave64 file through libsndfile and delivers its PCM at the
// resolution it is stored in (24- and 32-bit integers, float for 32- and 64-bit float data,
// 16 bits for every other encoding): mono, stereo, or the front left and right (or the mix) of
// a wider file.
class CSndfileDecoder {
  public:
    CSndfileDecoder();
    virtual ~CSndfileDecoder();
    CSndfileDecoder(const CSndfileDecoder&) = delete;
    CSndfileDecoder& operator=(const CSndfileDecoder&) = delete;

    // Refuses a file of another container than `container`, whatever libsndfile could read.
    bool Open(const std::string& path, SndfileContainer container);
    // Before Open: a file of more than two channels is mixed down to stereo.
    void SetDownmix(bool downmix) { downmix_ = downmix; }
    // Up to kMaxChunkSamples samples per channel of the kind outBits and outFloating say; count 0
    // with endOfStream 1 at the end.
    bool Read(PcmChunk& chunk);
    void Close();

    int32_t channels = 0;
    int32_t sampleRate = 0;
    int32_t bitsPerSample = 0;  // of the stored samples; 0 for a compressed encoding
    int32_t byteRate = 0;       // bytes per second of the data, as libsndfile reckons it
    uint64_t totalSamples = 0;
    std::string encoding;  // "16-bit PCM", "32-bit float", "IMA ADPCM", ...
    // Why the last Open failed, in a few words; empty after a success.
    const Reason& OpenFailure() const { return openFailure_; }
    int32_t outBits = 16;      // 16, 24 or 32
    bool outFloating = false;  // float samples (outBits 32)

    int32_t outChannels() const { return channels < 2 ? 1 : 2; }

  private:
    Reason openFailure_;
    struct FileCloser {
        void operator()(sf_private_tag* file) const;
    };

    std::unique_ptr<sf_private_tag, FileCloser> file_;
    bool downmix_ = false;
    std::optional<StereoFold> fold_;
    template <typename Sample>
    void FoldInto(const Sample* interleaved, int64_t frames, PcmChunk& chunk) const;

    std::vector<int16_t> interleaved_;
    std::vector<int32_t> wide_;
    std::vector<float> floats_;
};

}  // namespace sonalto
