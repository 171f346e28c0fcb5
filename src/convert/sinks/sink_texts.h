#pragma once

#include <cstdint>
#include <string>

namespace sonalto {

// "128 kbit/s"
inline std::string Kbps(int32_t bitsPerSecond) {
    return std::to_string(bitsPerSecond / 1000) + " kbit/s";
}

// Fields measured while the file was written that do not fit the room kept for them.
inline constexpr const char* kNoRoomForGains =
    "the measured ReplayGain fields do not fit the room kept in the tag";

// "44100 Hz, 2 channels"
inline std::string RateAndChannels(int32_t sampleRate, int32_t channels) {
    return std::to_string(sampleRate) + " Hz, " + std::to_string(channels) +
           (channels == 1 ? " channel" : " channels");
}

}  // namespace sonalto
