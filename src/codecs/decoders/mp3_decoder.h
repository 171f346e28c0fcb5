#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/owned_file.h"
#include "base/reason.h"
#include "codecs/pcm_chunk.h"
#include "tags/full_tag.h"

namespace sonalto {

class CResampler;
class Mpg123Stream;

// What an MPEG audio stream is, as its first frame, its headers and a walk over all its frames
// tell. The list, the command line's info and the conversion all read these.
struct Mp3StreamFacts {
    int32_t version = 0;  // 1, 2 or 25 (MPEG 2.5)
    int32_t layer = 0;    // 1, 2 or 3
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int32_t mode = 0;               // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    int32_t firstFrameBitRate = 0;  // kbit/s; of a free-format frame, from its length
    int32_t averageBitRate = 0;     // kbit/s over the whole stream
    bool variableBitRate = false;   // a VBR header says so, or the average is far from the first
    bool freeFormat = false;
    int32_t samplesPerFrame = 0;
    // A LAME/Xing/Info or VBRI header states the length; the encoder delay and padding it
    // records are trimmed (-1 when it records none).
    bool lengthHeader = false;
    int32_t encoderDelay = -1;
    int32_t encoderPadding = -1;
    uint64_t statedSamples = 0;   // what the header claims, trimmed; 0 without a header
    uint64_t decodedSamples = 0;  // what decoding yields, from the walk over every frame
};

// Opens an MPEG audio stream (Layer I, II or III, MPEG 1, 2 or 2.5, free format; after an ID3v2
// tag and leading junk), reports its properties and delivers it as 16-bit or float chunks, always
// in the format of its first frame. Decoding goes through one libmpg123 handle per object, so
// any number of streams may decode at once on any threads.
class CMp3Decoder {
  public:
    // A stream that changes rate mid-stream is resampled with filters designed once per ratio
    // of rates and kept, about 600 KB each: `keptFilters` at most, the least recently used
    // going first. A process that opens many such streams on one decoder may keep more.
    static constexpr std::size_t kKeptFilters = 8;
    explicit CMp3Decoder(std::size_t keptFilters = kKeptFilters);
    virtual ~CMp3Decoder();
    CMp3Decoder(const CMp3Decoder&) = delete;
    CMp3Decoder& operator=(const CMp3Decoder&) = delete;

    bool Open(const std::string& path);
    // Decodes from a stream the caller owns, positioned at the first MPEG byte, up to `size`
    // bytes (to the end of the file when nothing); `path` names the whole file. The stream is
    // never closed here.
    bool Attach(std::FILE* stream, const std::string& path,
                std::optional<int64_t> size = std::nullopt);
    // Float samples (full scale at -1.0 and 1.0) instead of 16 bits, as libmpg123 computes
    // them; takes effect at the next Open.
    void SetFloatOutput(bool floatOutput) { floatOutput_ = floatOutput; }
    bool floatOutput() const { return floatOutput_; }
    // Up to kMaxChunkSamples samples per channel into chunk.left (and chunk.right for two
    // channels), as int16_t (as float with SetFloatOutput). At the end: count 0, endOfStream 1 and
    // true. False with count 0 on an error that ends decoding (readFailure says which).
    bool Read(PcmChunk& chunk);
    // The 128-byte block at the end of the file when it starts with "TAG"; the read position
    // is kept.
    const std::array<uint8_t, 128>* GetId3v1Tag();
    // The ID3v2 tag before the first frame, read when first asked for; null when the file has
    // none, it cannot be read, or it is larger than kMaxId3v2Bytes. The read position is kept.
    const FullTag* GetId3v2Tag();
    static constexpr std::size_t kMaxId3v2Bytes = 64 << 20;
    // 0 stereo, 1 joint stereo, 2 dual channel, 3 anything else (mono).
    int GetChannelMode() const;
    void Close();

    int32_t channels() const { return facts_.channels; }      // 1 or 2
    int32_t sampleRate() const { return facts_.sampleRate; }  // Hz
    // kbit/s: the first frame's, or the average when the stream's bit rate varies.
    int32_t bitrate() const;
    int32_t mode() const { return facts_.mode; }
    // Per channel: the exact decoded length, or the whole-seconds estimate from the file's size
    // and bit rate for a constant-rate stream without a length header when that estimate is
    // within a second of it (never an estimate of 0 seconds). 0xFFFFFFFF when longer than that
    // counts.
    uint32_t totalSamples() const { return totalSamples_; }
    // True when totalSamples is the exact decoded length, not an estimate.
    bool lengthStated() const { return totalSamples_ == facts_.decodedSamples; }
    const Mp3StreamFacts& facts() const { return facts_; }
    // Why the last Open failed, in a few words; empty after a success.
    const Reason& OpenFailure() const { return openFailure_; }
    const std::string& readFailure() const { return readFailure_; }
    // Samples per channel delivered so far.
    uint64_t samplesDelivered() const { return delivered_; }
    // What the user should learn about the stream once it has been read: a change of format
    // mid-stream, a stream shorter than its header or its frames promise.
    const std::vector<Reason>& warnings() const { return warnings_; }

  private:
    bool StartStream(std::optional<int64_t> size);
    // Where the audio starts: past an ID3v2 tag's record and a VBRI frame.
    int64_t FindAudioStart(int64_t start, int64_t end);
    void ReadFacts(int64_t bytes);
    uint64_t WalkedSamples(uint64_t headerLength);
    void ChooseTotalSamples(int64_t bytes);
    // Decodes the next frame into the pending samples; false on an error that ends decoding.
    bool DecodeFrame();
    void FollowFormat(long rate, int channels);
    void Queue(const void* interleaved, int32_t frames);
    void FlushConverter();
    void FinishStream();
    // The kind every sample is held in: 16 bits, or float.
    AudioFormat KindOf(int32_t channels, int32_t rate) const;
    std::size_t SampleBytes() const { return floatOutput_ ? sizeof(float) : sizeof(int16_t); }
    std::size_t PendingCount() const { return pendingLeft_.size() / SampleBytes(); }
    void Warn(Reason warning);

    std::optional<std::array<uint8_t, 128>> id3v1_;
    // Where the ID3v2 tag starts and its whole size (0: none); its contents once read.
    int64_t id3v2Offset_ = 0;
    std::size_t id3v2Size_ = 0;
    std::optional<std::optional<FullTag>> id3v2_;
    std::string path_;
    Reason openFailure_;
    std::string readFailure_;
    OwnedFile ownedFile_;
    // ownedFile_, or the caller's stream after Attach (never closed here).
    std::FILE* stream_ = nullptr;
    std::unique_ptr<Mpg123Stream> mpg_;
    int64_t streamStart_ = 0;  // the first byte of the stream in the file
    int64_t vbriBytes_ = 0;    // the VBRI frame skipped, if any
    int64_t walkedFrames_ = 0;
    Mp3StreamFacts facts_;
    uint32_t totalSamples_ = 0;

    // The format frames arrive in now, and the conversion to the first frame's format when it
    // differs.
    long currentRate_ = 0;
    int currentChannels_ = 0;
    std::unique_ptr<CResampler> converter_;
    // Untouched converters for the ratios of rates met, to open converter_ from, the most
    // recently used last; kept across Open, since they depend on nothing but the ratio.
    std::vector<std::unique_ptr<CResampler>> pristine_;
    std::size_t keptFilters_;
    int formatChanges_ = 0;
    bool rateChanged_ = false;
    bool floatOutput_ = false;
    // Decoded samples not yet handed out, per channel, from the sample pendingAt_, as bytes
    // of the held kind.
    std::vector<uint8_t> pendingLeft_;
    std::vector<uint8_t> pendingRight_;
    std::size_t pendingAt_ = 0;
    std::vector<uint8_t> splitLeft_;
    std::vector<uint8_t> splitRight_;
    uint64_t delivered_ = 0;
    bool ended_ = false;
    std::vector<Reason> warnings_;
};

}  // namespace sonalto
