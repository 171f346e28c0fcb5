#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "codecs/pcm_chunk.h"
#include "tags/full_tag.h"

struct hip_global_struct;

namespace sonalto {

// True when the four bytes can start an MPEG audio frame: sync bits set and no reserved
// version, layer, bit-rate, sampling-rate or emphasis code.
bool IsFrameHeaderCandidate(const uint8_t* header);

// Opens an MPEG audio stream (skipping an ID3v2 tag and leading data), reports its properties
// and delivers one decoded frame per Read as 16-bit PCM. Decoding goes through LAME's hip
// interface with one hip_t per object, so several streams may be open at once, on any threads
// (their decoding calls take turns: see lame_decode_lock.h).
class CMp3Decoder {
  public:
    CMp3Decoder() = default;
    virtual ~CMp3Decoder();
    CMp3Decoder(const CMp3Decoder&) = delete;
    CMp3Decoder& operator=(const CMp3Decoder&) = delete;

    bool Open(const std::string& path);
    // Decodes from a stream the caller owns, positioned at the first MPEG byte; `path` names the
    // whole file (its size feeds the length estimate). The stream is never closed here.
    bool Attach(std::FILE* stream, const std::string& path);
    // One decoded frame into chunk.left (and chunk.right for two channels), as int16_t.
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

    int32_t channels() const;       // 1 or 2
    int32_t sampleRate() const;     // Hz
    int32_t bitrate() const;        // kbit/s
    int32_t mode() const;           // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    uint32_t totalSamples() const;  // per channel; 0xFFFFFFFF when unknown
    // True when totalSamples is what the stream's Xing or Info header states, not an estimate
    // from the file's size.
    bool lengthStated() const { return info_.totalframes > 0; }
    // Why the last Open failed, in a few words; empty after a success.
    const std::string& openFailure() const { return openFailure_; }

  private:
    // Fields of LAME's mp3data_struct that the decoder fills while the stream opens.
    struct StreamInfo {
        int headerParsed = 0;
        int stereo = 0;
        int samplerate = 0;
        int bitrate = 0;
        int mode = 0;
        int modeExt = 0;
        int framesize = 0;
        unsigned long nsamp = 0;
        int totalframes = 0;
        int framenum = 0;
    };
    struct HipDeleter {
        void operator()(hip_global_struct* hip) const;
    };
    struct FileCloser {
        void operator()(std::FILE* file) const;
    };
    using HipHandle = std::unique_ptr<hip_global_struct, HipDeleter>;
    using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

    bool StartStream();
    // One pass of the start-up from the current position; `falseSync` asks for another pass.
    bool StartFromHere(bool& falseSync);
    bool ReadExact(uint8_t* dest, size_t size);
    // True when the frame whose header is `header` is followed by frames of the same stream up
    // to kConsecutiveFrames in all (or by the end of the stream); the read position is kept.
    bool FollowedByFrames(const uint8_t* header);
    // Feeds bytes to the decoder: samples per channel of a decoded frame, 0 or -1.
    int Feed(uint8_t* data, size_t size, int16_t* left, int16_t* right);
    int FeedWithHeaders(uint8_t* data, size_t size);
    void EstimateLength(int64_t tagTotal);

    std::optional<std::array<uint8_t, 128>> id3v1_;
    // Where the ID3v2 tag starts and its whole size (0: none); its contents once read.
    long id3v2Offset_ = 0;
    std::size_t id3v2Size_ = 0;
    std::optional<std::optional<FullTag>> id3v2_;
    std::string path_;
    std::string openFailure_;
    StreamInfo info_;
    OwnedFile ownedFile_;
    // ownedFile_, or the caller's stream after Attach (never closed here).
    std::FILE* stream_ = nullptr;
    HipHandle hip_;
    std::array<uint8_t, 1024> input_{};
    // Frame output when the caller gives no right buffer, and during start-up.
    std::array<int16_t, kMaxChunkSamples> scratchLeft_{};
    std::array<int16_t, kMaxChunkSamples> scratchRight_{};
};

}  // namespace sonalto
