#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/format_code.h"
#include "base/reason.h"
#include "codecs/pcm_chunk.h"
#include "tags/target_tags.h"

namespace sonalto {

enum class ReadOutcome {
    Samples,  // chunk.count > 0 samples per channel; chunk.endOfStream may be set with them
    End,      // the source is exhausted
    Error,    // a decoding error before the end: the conversion fails
};

// One decoder seen by a conversion: what it delivers and its rule for the end of the stream.
class PcmSource {
  public:
    virtual ~PcmSource() = default;
    virtual bool Open(const std::string& path) = 0;
    // Why Open failed, in a few words.
    virtual Reason OpenFailure() const = 0;
    // The PCM it delivers: 1 or 2 channels, 8 or 16 bits.
    virtual AudioFormat Format() const = 0;
    virtual uint32_t TotalSamples() const = 0;
    // True when TotalSamples is the length the file's header states, so that a source ending
    // well before it is cut short; false when the length is an estimate or unknown.
    virtual bool LengthStated() const { return false; }
    virtual ReadOutcome Read(PcmChunk& chunk) = 0;
    // Why a Read returned Error, when the source can say more than where it happened.
    virtual std::string ReadFailure() const { return {}; }
    // Once the source has ended after `samplesRead` samples per channel: why the file must fail
    // rather than convert (it decoded to nothing of a length it announced), or empty.
    virtual Reason EndFailure(uint64_t samplesRead) const;
    // Once the source has ended: what the user should learn about the stream (a change of
    // format, damaged frames skipped).
    virtual std::vector<Reason> Warnings() const { return {}; }
    // The tags the source carries over to a target.
    virtual SourceTags Tags() = 0;
    // After the end of the stream: damage the source found in itself while it was read (bad
    // frames, a failed checksum), in a few words; empty when none.
    virtual Reason Damage() const { return {}; }
    // Moves to sample `sample` (per channel) of a source just opened, so that Read delivers from
    // there exactly what a read from the start would; false (the default) for a decoder that
    // cannot promise that.
    virtual bool SeekExactly(uint64_t sample) {
        static_cast<void>(sample);
        return false;
    }
    // True while every read since Open delivered the stream without a gap: no hole or damage
    // skipped, so that the samples sit where the stream's own positions put them.
    virtual bool Gapless() const { return false; }
};

// A decoder's own warning texts as reasons, as they stand.
std::vector<Reason> CodecMessages(const std::vector<std::string>& texts);

// How a source delivers what it has beyond two channels.
struct SourceOptions {
    bool downmixSurround = false;  // mix every channel down to stereo, not only the fronts
    // OGG Vorbis, Opus and MP3 sources deliver their decoders' float samples instead of 16 bits.
    bool lossyAsFloat = false;
};

// The decoder for a source format (FORMAT_*), or null for an unknown one.
std::unique_ptr<PcmSource> MakeSource(FormatCode sourceFormat, SourceOptions options = {});

}  // namespace sonalto
