#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace sonalto {

// One MPEG audio frame header, decoded.
struct MpegFrameHeader {
    int32_t version = 0;  // 1 (MPEG-1), 2 (MPEG-2) or 25 (MPEG-2.5)
    int32_t layer = 0;    // 1, 2 or 3
    int32_t bitRate = 0;  // kbit/s; 0 for a free-format frame
    int32_t sampleRate = 0;
    int32_t mode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    int32_t frameBytes = 0;
    int32_t samplesPerFrame = 0;
    int32_t channels() const { return mode == 3 ? 1 : 2; }
};

// The header at `bytes` (at least four), or nothing when it is not a valid, sized frame header.
std::optional<MpegFrameHeader> ParseFrameHeader(std::span<const uint8_t> bytes);

// What a walk over an MP3 file's frame headers finds, without decoding any audio.
struct Mp3FrameScan {
    MpegFrameHeader first;         // the first audio frame (after a Xing/Info/VBRI frame)
    uint64_t frames = 0;           // audio frames
    uint64_t totalSamples = 0;     // per channel
    int32_t averageBitRate = 0;    // kbit/s, over the audio frames
    bool variableBitRate = false;  // the frames' bit rates differ, or a Xing header says so
    bool fromXing = false;         // frames and length from a Xing, Info or VBRI header
};

// Frames are taken as the stream's only when `kConsecutiveFrames` of them follow each other
// with the same version, layer and sample rate; a stream that never shows such a run is not
// MP3 (a WAV or a text file renamed .mp3).
inline constexpr int kConsecutiveFrames = 4;

// Walks the frame headers of the file at `path`, after an ID3v2 tag, up to the end or the first
// byte that does not start a frame of the stream. Nothing when no run of kConsecutiveFrames
// valid frames starts within the first 64 KiB after the tag, or the file cannot be read.
std::optional<Mp3FrameScan> ScanMp3Frames(const std::string& path);

}  // namespace sonalto
