#pragma once

#include <cstdint>
#include <string>

#include "audio/pcm_chunk.h"

namespace sonalto {

// Opens a RIFF WAVE file, accepts or refuses its encoding, reports its properties, and delivers
// its first two channels as 8-bit (8-bit PCM only) or 16-bit chunks. Accepted: PCM 8/16/24/32,
// float 32/64, A-law, mu-law, IMA ADPCM, Microsoft ADPCM, GSM 06.10 (WAV49), MPEG audio.
class CWavReader {
public:
    CWavReader() = default;
    virtual ~CWavReader();
    CWavReader(const CWavReader&) = delete;
    CWavReader& operator=(const CWavReader&) = delete;

    bool Open(const std::string& path);
    // Once after Open, before the first ReadChunk: chooses the chunk reader, allocates buffers.
    bool PrepareRead();
    // Up to kMaxChunkSamples samples per channel of width outBits; true when count > 0
    // (MPEG data: the MPEG decoder's result).
    bool ReadChunk(PcmChunk& chunk);
    // Closes the file, releases buffers and decoders; the properties keep their values.
    void Close();

    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
    uint32_t totalSamples = 0;
    uint32_t dataSize = 0;
    uint32_t dataRemaining = 0;
    int32_t outBits = 0;
    int32_t outChannels = 0;

private:
    // File owner, chunk reader, sample expander, decoders, GSM state, block and decoded buffers.
};

}  // namespace sonalto
