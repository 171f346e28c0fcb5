#pragma once

#include <cstdint>
#include <string>

#include "audio/pcm_chunk.h"

namespace sonalto {

// Writes an uncompressed PCM WAV file: a fixed 44-byte RIFF header, interleaved frames, and
// the two size fields filled in at Close. Every write reports whether all bytes reached the
// file; a file that would outgrow the 32-bit size fields fails instead of wrapping.
class CWavWriter {
public:
    CWavWriter() = default;
    virtual ~CWavWriter();
    CWavWriter(const CWavWriter&) = delete;
    CWavWriter& operator=(const CWavWriter&) = delete;

    bool Create(const std::string& path, int stereo, uint16_t bitsPerSample, uint32_t sampleRate);
    bool Write16(const int16_t* left, const int16_t* right, int32_t count);
    bool Write8(const uint8_t* left, const uint8_t* right, int32_t count);
    // Writes the size fields and closes; true when the header and all data reached the file.
    // Does nothing (and returns true) when no file is open.
    bool Close();

    bool IsOpen() const;

private:
    // File handle, format record, a reused interleave buffer and the write-error flag.
};

}  // namespace sonalto
