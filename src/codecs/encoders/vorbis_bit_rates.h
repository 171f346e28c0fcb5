#pragma once

#include <cstdint>
#include <optional>

namespace sonalto {

// True when libvorbis sets up an encoder for this rate, channel count and nominal bit rate
// (bit/s) the way COggEncoder::Setup does.
bool VorbisAcceptsBitRate(int32_t sampleRate, int32_t channels, int32_t nominalBitRate);

// The nominal bit rate libvorbis accepts for this rate and channel count that lies nearest to
// `nominalBitRate`: the bit rate itself when accepted, else the nearer end of the accepted range,
// found by asking libvorbis. Nothing when libvorbis takes no bit rate at all for them.
std::optional<int32_t> NearestVorbisBitRate(int32_t sampleRate, int32_t channels,
                                            int32_t nominalBitRate);

// For rates at which libvorbis takes no nominal bit rate at all (above 50 kHz it encodes in
// quality mode only): the quality whose bit rate libvorbis states, at 48 kHz, nearest to
// `nominalBitRate` for this channel count. Nothing when none can be found.
std::optional<float> VorbisQualityForBitRate(int32_t channels, int32_t nominalBitRate);

}  // namespace sonalto
