#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "audio/pcm_chunk.h"

namespace sonalto {

// Opens an MPEG audio stream (skipping an ID3v2 tag and leading data), reports its properties
// and delivers one decoded frame per Read as 16-bit PCM. Decoding goes through LAME's hip
// interface with one hip_t per object, so several streams may be open at once.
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
    // 0 stereo, 1 joint stereo, 2 dual channel, 3 anything else (mono).
    int GetChannelMode() const;
    void Close();

    int32_t channels() const;         // 1 or 2
    int32_t sampleRate() const;       // Hz
    int32_t bitrate() const;          // kbit/s
    int32_t mode() const;             // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    uint32_t totalSamples() const;    // per channel; 0xFFFFFFFF when unknown

private:
    // hip_t owner, mp3data_struct, stream, borrowed flag, path, input buffer, tag copy.
};

}  // namespace sonalto
