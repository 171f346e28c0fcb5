#pragma once

#include <cstdint>

namespace sonalto {

// The option codes as they are stored. The fields of AppSettings stay plain integers, since a
// hand-edited store may hold anything; code compares them against these names.

// DestOutputFolderOpt: where targets go.
enum OutputFolderOption : int32_t {
    OUTPUT_BESIDE_SOURCE = 199,
    OUTPUT_SPECIFIED_FOLDER = 399,
};

// TargetExistsOpt: what happens when the target's name is taken.
enum TargetExistsOption : int32_t {
    TARGET_EXISTS_RENAME = 11,  // name_1, name_2, ...
    TARGET_EXISTS_OVERWRITE = 22,
    TARGET_EXISTS_SKIP = 33,
};

// MP3ChannelMode: LAME's MPEG modes as the store keeps them (2 is dual channel, never offered).
enum Mp3ChannelMode : int32_t {
    MP3_STEREO = 0,
    MP3_JOINT_STEREO = 1,
    MP3_MONO = 3,
};

// VerifyTargets: which finished targets are decoded again and compared before they are put in
// place.
enum VerifyTargetsOption : int32_t {
    VERIFY_NONE = 0,
    VERIFY_LOSSLESS = 1,  // the targets that must give back exactly what was written (WAV)
    VERIFY_ALL = 2,       // lossy targets too: their length, format and tags
};

// How an Opus target spends its bit rate.
enum OpusRateControlOption : int32_t {
    OPUS_VBR = 0,
    OPUS_CONSTRAINED_VBR = 1,
    OPUS_CBR = 2,
};

// What an Opus target's encoder is tuned for.
enum OpusApplicationOption : int32_t {
    OPUS_AUDIO = 0,
    OPUS_VOICE = 1,
};

// ReplayGainOpt: what a target's ReplayGain fields hold.
enum ReplayGainOption : int32_t {
    REPLAYGAIN_KEEP = 0,   // the source's, moved by the level change the conversion applies
    REPLAYGAIN_WRITE = 1,  // measured on what the target holds
    REPLAYGAIN_DROP = 2,   // none
};

}  // namespace sonalto
