#pragma once

#include <cstdint>
#include <optional>

#include "base/format_code.h"
#include "codecs/pcm_chunk.h"
#include "settings/app_settings.h"

namespace sonalto {

// What a target is written as, chosen from the settings and the PCM a source delivers (1 or 2
// channels, any sample kind). `pcm` is what the sink takes in; the route converts through the
// resampler whenever it differs from the source's PCM.

struct WavTarget {
    AudioFormat pcm;
};

struct OggTarget {
    AudioFormat pcm;             // 16 bits, or float from a source wider than 16 bits
    int32_t nominalBitRate = 0;  // bit/s
    // Quality mode (libvorbis's scale, -0.1 to 1.0) instead of the nominal bit rate: chosen in
    // the settings, or in automatic mode where libvorbis takes no nominal bit rate for the rate
    // (above 50 kHz), at the quality libvorbis gives the rule's bit rate.
    std::optional<float> quality;
};

// The MP3 encoder resamples and down-mixes itself, so it takes the source's rate and channels.
struct Mp3Target {
    AudioFormat pcm;  // the source's rate and channels; 16 bits, or 32 from a wider source
    int32_t outputRate = 0;
    int32_t bitRate = 0;                // kbit/s
    std::optional<int32_t> mode;        // unset: the encoder library's default
    std::optional<int32_t> vbrQuality;  // set: VBR at this quality (0 best to 9), no bit rate
};

// libopus takes PCM at any rate and resamples it to 48 kHz itself, so the sink takes the
// source's rate; only the channels may change on the way in.
struct OpusTarget {
    AudioFormat pcm;          // the source's rate, 1 or 2 channels, 16 bits
    int32_t bitRate = 0;      // kbit/s
    int32_t rateControl = 0;  // an OpusRateControlOption
    int32_t complexity = 10;
    int32_t application = 0;  // an OpusApplicationOption
};

// The per-channel bit rate of automatic mode: 64, 32 or 16 kbit/s by the source's rate.
int32_t AutoBitRatePerChannel(int32_t sampleRate);

// The MPEG audio sample rate nearest to `sampleRate` (the higher of two equally near): the rate
// an MP3 made in automatic mode from a source at that rate is encoded at.
int32_t NearestMpegSampleRate(int32_t sampleRate);

// The sink takes its PCM at the width it writes: 16 bits, or 24 bits held in 32-bit integers.
struct FlacTarget {
    AudioFormat pcm;
    int32_t bitsPerSample = 16;  // as written: 16 or 24
    int32_t compression = 5;     // libFLAC's level, 0 to 8
};

WavTarget ChooseWavTarget(const AppSettings& settings, const AudioFormat& source);
// Automatic mode: the rule's bit rate, or the nearest one libvorbis accepts for the source's rate
// and channels when it refuses the rule's. Otherwise the configured bit rate, or the configured
// quality in quality mode.
OggTarget ChooseOggTarget(const AppSettings& settings, const AudioFormat& source);
// Automatic mode: the MPEG rate nearest the source's and the rule's bit rate for that rate.
// Otherwise the configured rate, channel mode and bit rate, or VBR quality in VBR mode.
Mp3Target ChooseMp3Target(const AppSettings& settings, const AudioFormat& source);

// Automatic mode: the source's rate and channels (its front pair of a wider stream), at 16 bits
// for an 8- or 16-bit source and 24 bits for a wider one (a 32-bit or float source rounded to
// 24). Otherwise the configured rate, channels and width.
FlacTarget ChooseFlacTarget(const AppSettings& settings, const AudioFormat& source);

// Automatic mode: the source's channels at 64 kbit/s each (128 stereo, 64 mono, as the reference
// encoder's defaults). Otherwise the configured channels and bit rate. Rate control, complexity
// and application always come from the settings.
OpusTarget ChooseOpusTarget(const AppSettings& settings, const AudioFormat& source);

// The level change for a target format (FORMAT_*): the factor percent x 0.01, or nothing when
// amplification is off, the percentage is exactly 100 or the format is not a target.
std::optional<float> LevelFactor(const AppSettings& settings, FormatCode targetFormat);

// True when PCM must pass through the resampler to go from `source` to `sink`.
bool NeedsConversion(const AudioFormat& source, const AudioFormat& sink);

}  // namespace sonalto
