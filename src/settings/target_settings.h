#pragma once

#include <cstdint>
#include <span>

#include "base/format_code.h"
#include "settings/app_settings.h"

namespace sonalto {

// The settings that belong to one target format: their stored names (settings_keys.h), which
// the command line's plain options set, and the fields the engine reads for every target alike.
// nullptr where the target has no such setting.
struct TargetSettings {
    FormatCode format;
    const char* autoParam;  // 1: rate, channels and bit rate follow the source
    const char* bitRate;
    int32_t bitRateScale;  // stored value per kbit/s
    const char* sampleRate;
    const char* channels;
    const char* bits;
    const char* qualityMode;  // 1: the quality below instead of the bit rate
    const char* quality;
    const char* amplify;
    const char* level;
    const char* tagOption;  // a TagOption: which tag the target gets
    const char* tag;        // the fixed tag
    const char* id3v2Version;
    // The same level and tag settings as fields.
    int32_t AppSettings::*amplifyField;
    int32_t AppSettings::*levelField;
    int32_t AppSettings::*tagOptionField;  // nullptr for a target without tags
    const char* compression = nullptr;     // a lossless encoder's effort (FLAC's 0 to 8)
};

// One row per target format.
std::span<const TargetSettings> TargetSettingsRows();

// The row of a target format; null for a format that is not a target.
const TargetSettings* SettingsOfTarget(FormatCode format);

}  // namespace sonalto
