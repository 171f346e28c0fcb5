#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace sonalto {

// One MPEG audio frame header, decoded.
struct MpegFrameHeader {
    int32_t version = 0;  // 1 (MPEG-1), 2 (MPEG-2) or 25 (MPEG-2.5)
    int32_t layer = 0;    // 1, 2 or 3
    int32_t bitRate = 0;  // kbit/s; 0 for a free-format frame
    int32_t sampleRate = 0;
    int32_t mode = 0;        // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    int32_t frameBytes = 0;  // 0 for a free-format frame
    int32_t samplesPerFrame = 0;
    int32_t channels() const { return mode == 3 ? 1 : 2; }
};

// The header at `bytes` (at least four), or nothing when it is not a valid frame header.
std::optional<MpegFrameHeader> ParseFrameHeader(std::span<const uint8_t> bytes);

// The frame count of a VBRI header (as Fraunhofer's encoders write it) in the frame whose bytes
// start at `frame`, or nothing when the frame holds none. Such a frame carries no audio.
std::optional<uint32_t> VbriFrameCount(std::span<const uint8_t> frame);

}  // namespace sonalto
