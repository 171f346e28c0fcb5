#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/format_code.h"
#include "base/reason.h"
#include "codecs/encoders/flac_encoder.h"
#include "codecs/pcm_chunk.h"
#include "settings/app_settings.h"
#include "tags/id3v1.h"
#include "tags/replay_gain_tags.h"
#include "tags/target_tags.h"

namespace sonalto {

// What a sink writes, as the file should give it back: the stream as it is encoded and the tags
// as they are in the file.
struct WrittenTarget {
    AudioFormat encoded;  // an MP3 target's rate and channels may differ from Format()
    std::vector<std::string> comments;  // an OGG target's Vorbis comments, "KEY=value"
    std::vector<uint8_t> id3v2;         // an MP3 target's ID3v2 tag, whole; empty when none
    std::optional<Id3v1Block> id3v1;    // an MP3 target's last 128 bytes
    // A FLAC target's frames and final STREAMINFO, once its sink has finished.
    std::optional<FlacFrames> flacFrames{};
};

// One encoder or writer seen by a conversion.
class PcmSink {
  public:
    virtual ~PcmSink() = default;
    // The PCM it takes in.
    virtual AudioFormat Format() const = 0;
    // `count` samples per channel of Format()'s width; false when not every byte reached the
    // file.
    virtual bool Write(const void* left, const void* right, int32_t count) = 0;
    // Ends the stream and closes the file; false when the file is incomplete.
    virtual bool Finish() = 0;
    // Why the last Write or Finish failed: "the disk is full", "write error: ...".
    virtual Reason WriteFailure() const = 0;
    // After a successful Finish: what the user should know of the finished file, or empty.
    virtual Reason FinishWarning() const { return {}; }
    // What the sink puts into the file, known once it is open; a check reads it back.
    virtual WrittenTarget Written() const { return {Format(), {}, {}, {}}; }
    // For a sink opened with SinkSource::replayGainLater: the measured ReplayGain fields, given
    // after the last Write and before Finish, put into the room its tag kept for them. False
    // when they do not fit (WriteFailure says why); Written() then holds them.
    virtual bool SetLateReplayGain(const ReplayGainValues& values) {
        static_cast<void>(values);
        return false;
    }
};

// What a sink needs to know about the source it is made from.
struct SinkSource {
    AudioFormat pcm;      // what the source delivers
    FormatCode format{};  // of the source
    std::string path;     // for a title taken from the file name
    SourceTags tags;      // what the source carries
    // The level change the conversion applies, in dB, which kept ReplayGain fields follow;
    // and the fields measured for the target, when the settings write them.
    double levelDb = 0;
    std::optional<ReplayGainValues> replayGain{};
    // The fields are measured while the target is written and come through SetLateReplayGain:
    // the tag keeps room for them (see TakesLateReplayGain).
    bool replayGainLater = false;
    // Samples per channel the source announces, at its own rate; 0 when it states none.
    uint64_t totalSamples = 0;
};

// Writes the target format `targetFormat` (FORMAT_*), set up from the settings and with the
// tag the settings choose, into the empty file open for writing at `descriptor`. The file is
// never reopened by name, so a name swapped meanwhile cannot redirect the write. The sink owns
// `descriptor` from here on; null when the file cannot be written or the encoder refuses its
// parameters, `failure` then says which, in a few words.
std::unique_ptr<PcmSink> OpenSink(FormatCode targetFormat, const AppSettings& settings,
                                  const SinkSource& source, int descriptor, Reason& failure);

}  // namespace sonalto
