#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/reason.h"
#include "codecs/pcm_chunk.h"
#include "tags/tag_texts.h"

struct OggVorbis_File;

namespace sonalto {

class StereoDownmix;

// Opens an OGG Vorbis file through vorbisfile, reports its properties and comments, and
// delivers 16-bit PCM (or, when asked, the decoder's float samples): mono, stereo, or the front
// left and right of a wider stream.
class COggDecoder {
  public:
    COggDecoder();
    virtual ~COggDecoder();
    COggDecoder(const COggDecoder&) = delete;
    COggDecoder& operator=(const COggDecoder&) = delete;

    bool Open(const std::string& path);
    // A stream of more than two channels is mixed down to stereo (by the Vorbis channel order)
    // instead of delivering its front left and front right.
    void SetDownmix(bool downmix) { downmix_ = downmix; }
    // Read writes float samples (full scale at -1.0 and 1.0) as libvorbis decodes them, not
    // 16-bit ones.
    void SetFloatOutput(bool floating) { floatOutput_ = floating; }
    bool floatOutput() const { return floatOutput_; }
    // Always true; count 0 with endOfStream 1 at the end. Writes int16_t samples, or float ones.
    bool Read(PcmChunk& chunk);
    // Moves to sample `sample` (per channel), so that Read goes on from there with exactly the
    // samples a read from the start would give; false for a stream that cannot seek or that
    // chains several streams (whose formats may differ).
    bool SeekToSample(uint64_t sample);
    // Reads since Open that met a hole or an error in the stream (and skipped it).
    int readErrors() const { return readErrors_; }
    void Close();
    // For each of TITLE, ARTIST, ALBUM, DATE, GENRE, COMMENT, TRACKNUMBER: the value of the last
    // comment with that key (compared without regard to ASCII case). DATE gives the year.
    TagTexts GetTagTexts() const;
    // Every user comment of the stream, whole ("KEY=value", well-formed UTF-8), for carrying
    // them all to another OGG file; empty while closed.
    std::vector<std::string> AllComments() const;

    // -1 (0 for totalSamples, empty for the texts) while closed.
    int32_t version = -1;
    int32_t channels = -1;
    int32_t sampleRate = -1;
    int32_t bitrateUpper = -1;
    int32_t bitrateNominal = -1;
    int32_t bitrateLower = -1;
    // Bits per second over the whole stream, from its size and length; -1 when unknown.
    int32_t bitrateAverage = -1;
    std::vector<std::string> comments;  // "KEY=value", UTF-8, each at most 1023 bytes
    std::string vendor;                 // as stored
    uint32_t totalSamples = 0;
    // Why the last Open failed, in a few words; empty after a success.
    const Reason& OpenFailure() const { return openFailure_; }

    // Consecutive read errors after which a stream that yields neither data nor its end is
    // treated as ended.
    static constexpr int kMaxConsecutiveReadErrors = 64;

  private:
    Reason openFailure_;
    struct VorbisFileCloser {
        void operator()(OggVorbis_File* file) const;
    };

    void ResetProperties();
    bool ReadPlanar(PcmChunk& chunk);

    // Set only while a stream is open; ov_clear runs when it is released.
    std::unique_ptr<OggVorbis_File, VorbisFileCloser> file_;
    static constexpr std::size_t kMaxMixChannels = 8;
    bool ReadFloat(PcmChunk& chunk);

    bool downmix_ = false;
    bool floatOutput_ = false;
    int readErrors_ = 0;
    bool planar_ = false;                 // read as floats, one channel at a time (see Open)
    std::unique_ptr<StereoDownmix> mix_;  // set at Open for a mixed stream
    // Interleaved PCM of streams with two or more channels, split into left and right.
    std::array<char, 4096> interleaved_{};
};

// Lenient UTF-8 decode (to UTF-16, continuation bytes not validated; a sequence cut short by the
// end ends the text) re-encoded as valid UTF-8. Fails when nothing comes out.
std::optional<std::string> Utf8ToAnsi(const std::string& text);

}  // namespace sonalto
