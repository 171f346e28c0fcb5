#pragma once

#include <cstdint>
#include <string>

#include "settings/app_settings.h"
#include "tags/tag_info.h"

namespace sonalto {

// What each options page edits, between copying in from AppSettings when the options open and
// copying back after OK. A page that was never shown hands back what it was given.

// The MP3 page's channel buttons, in their order on the page.
enum Mp3ChannelChoice : int32_t {
    MP3_CHOICE_JOINT_STEREO = 0,
    MP3_CHOICE_STEREO = 1,
    MP3_CHOICE_MONO = 2
};
// The OGG page's channel buttons.
enum OggChannelChoice : int32_t { OGG_CHOICE_STEREO = 0, OGG_CHOICE_MONO = 1 };
// The Opus page's channel buttons.
enum OpusChannelChoice : int32_t { OPUS_CHOICE_STEREO = 0, OPUS_CHOICE_MONO = 1 };
// The WAV page's channel buttons.
enum WavChannelChoice : int32_t { WAV_CHOICE_MONO = 0, WAV_CHOICE_STEREO = 1 };

// The level change of one target format.
struct AmplifyValues {
    bool amplify = false;
    int32_t coefficient = 100;  // percent
};

struct Mp3PageValues {
    bool autoParams = true;
    int32_t bitRate = 128;  // kbit/s
    int32_t sampleRate = 44100;
    int32_t channelChoice = MP3_CHOICE_JOINT_STEREO;
    bool vbrMode = false;    // VBR at vbrQuality instead of the bit rate
    int32_t vbrQuality = 2;  // 0 (best) to 9
    int32_t tagChoice = TAG_FROM_SOURCE;
    TagInfo tag;
    int32_t id3v2Version = 4;  // 3 or 4
    AmplifyValues level;
};

struct OggPageValues {
    bool autoParams = true;
    int32_t bitRate = 128;  // kbit/s; the store keeps bit/s
    int32_t sampleRate = 44100;
    int32_t channelChoice = OGG_CHOICE_STEREO;
    bool qualityMode = false;  // quality instead of the bit rate
    int32_t quality = 3;       // -1 to 10
    int32_t tagChoice = TAG_FROM_SOURCE;
    TagInfo tag;
    AmplifyValues level;
};

struct OpusPageValues {
    bool autoParams = true;
    int32_t bitRate = 128;  // kbit/s
    int32_t channelChoice = OPUS_CHOICE_STEREO;
    int32_t rateControl = OPUS_VBR;  // an OpusRateControlOption
    int32_t complexity = 10;
    int32_t application = OPUS_AUDIO;  // an OpusApplicationOption
    int32_t tagChoice = TAG_FROM_SOURCE;
    TagInfo tag;
    AmplifyValues level;
};

struct WavPageValues {
    bool autoParams = true;
    int32_t bitsPerSample = 16;
    int32_t sampleRate = 44100;
    int32_t channelChoice = WAV_CHOICE_STEREO;
    AmplifyValues level;
};

struct FlacPageValues {
    bool autoParams = true;
    int32_t bitsPerSample = 16;  // 16 or 24
    int32_t sampleRate = 44100;
    int32_t channelChoice = WAV_CHOICE_STEREO;  // the WAV page's buttons
    int32_t compression = 5;                    // 0 to 8; applies in Auto mode too
    int32_t tagChoice = TAG_FROM_SOURCE;
    TagInfo tag;
    AmplifyValues level;
};

struct OutputPageValues {
    int32_t folderChoice = OUTPUT_BESIDE_SOURCE;
    std::string folder;
    bool createDirs = false;
    std::string namePattern;  // empty: targets keep the source's name
    bool portableNames = true;
    bool browseOutputFolder = true;
    int32_t targetExists = TARGET_EXISTS_RENAME;
    bool convertAllPairs = false;
    int32_t convertJobs = 0;  // 0: one per processor core
    bool downmixSurround = false;
    bool dither = true;                       // TPDF dither where samples lose bits
    bool lossyAsFloat = false;                // lossy sources decoded to float samples
    int32_t verifyTargets = VERIFY_LOSSLESS;  // a VerifyTargetsOption
};

// The loudness choices: the ReplayGain fields (a ReplayGainOption), album gains, normalisation
// to a loudness under a true-peak ceiling (tenths of a dBTP, as stored).
struct LoudnessPageValues {
    int32_t replayGain = REPLAYGAIN_KEEP;
    bool albumGains = false;
    bool normalize = false;
    int32_t normalizeLufs = -18;
    int32_t truePeakCeiling = -10;
};

Mp3PageValues Mp3PageFromSettings(const AppSettings& settings);
// With Auto on, the bit rate, sample rate, channel mode and VBR choice keep what they were.
void Mp3PageToSettings(const Mp3PageValues& page, AppSettings& settings);

// The bit rate goes to kbit/s (any remainder below 1000 bit/s is dropped) and back. With Auto on,
// the bit rate, sample rate, channels and quality choice keep what they were.
OggPageValues OggPageFromSettings(const AppSettings& settings);
void OggPageToSettings(const OggPageValues& page, AppSettings& settings);

// With Auto on, the bit rate and channels keep what they were; the rate control, complexity and
// application apply in Auto mode too.
OpusPageValues OpusPageFromSettings(const AppSettings& settings);
void OpusPageToSettings(const OpusPageValues& page, AppSettings& settings);

WavPageValues WavPageFromSettings(const AppSettings& settings);
void WavPageToSettings(const WavPageValues& page, AppSettings& settings);

// With Auto on, the width, sample rate and channels keep what they were.
FlacPageValues FlacPageFromSettings(const AppSettings& settings);
void FlacPageToSettings(const FlacPageValues& page, AppSettings& settings);

OutputPageValues OutputPageFromSettings(const AppSettings& settings);
void OutputPageToSettings(const OutputPageValues& page, AppSettings& settings);

LoudnessPageValues LoudnessPageFromSettings(const AppSettings& settings);
void LoudnessPageToSettings(const LoudnessPageValues& page, AppSettings& settings);

}  // namespace sonalto
