/*
 * Describes the settings of each target format in a table, so that code can handle the formats
 * alike instead of branching on each one. A caller either walks all rows or asks for the row of
 * one format, then uses the stored names to reach a setting by key, or the member pointers to
 * reach it in an AppSettings. A null name or pointer means that the format lacks the setting, so
 * it has to be tested before use.
 */
#include "settings/target_settings.h"

#include <algorithm>
#include <array>

#include "settings/settings_keys.h"

namespace sonalto {

namespace {

namespace keys = settings_keys;

// The bit rate scale turns kbit/s into the stored unit: 192 kbit/s is stored as 192000 for OGG,
// with its scale of 1000, but as 192 for MP3, with a scale of 1. WAV and FLAC have no bit rate
// name, so their scale of 1 has nothing to act on. The names and the member pointers of amplify,
// level and tag option describe the same settings twice, and nothing checks that they agree, so
// change both together. Only FLAC sets `compression`; the other rows rely on its null default.
const std::array kRows{
    TargetSettings{.format = FORMAT_OGG,
                   .autoParam = keys::kAutoDestOGGEncodingParam,
                   .bitRate = keys::kOGGBitRate,
                   .bitRateScale = 1000,
                   .sampleRate = keys::kOGGSampleRate,
                   .channels = keys::kOGGChannels,
                   .bits = nullptr,
                   .qualityMode = keys::kOGGQualityMode,
                   .quality = keys::kOGGQuality,
                   .amplify = keys::kAmplifyOGG,
                   .level = keys::kAmplifyOGGCoeff,
                   .tagOption = keys::kOGGID3TagOpt,
                   .tag = keys::kOGGID3Tag,
                   .id3v2Version = nullptr,
                   .amplifyField = &AppSettings::AmplifyOGG,
                   .levelField = &AppSettings::AmplifyOGGCoeff,
                   .tagOptionField = &AppSettings::OGGID3TagOpt},
    TargetSettings{.format = FORMAT_MP3,
                   .autoParam = keys::kAutoDestMP3EncodingParam,
                   .bitRate = keys::kMP3BitRate,
                   .bitRateScale = 1,
                   .sampleRate = keys::kMP3SampleRate,
                   .channels = keys::kMP3ChannelMode,
                   .bits = nullptr,
                   .qualityMode = keys::kMP3VbrMode,
                   .quality = keys::kMP3VbrQuality,
                   .amplify = keys::kAmplifyMP3,
                   .level = keys::kAmplifyMP3Coeff,
                   .tagOption = keys::kID3TagOpt,
                   .tag = keys::kID3Tag,
                   .id3v2Version = keys::kID3v2Version,
                   .amplifyField = &AppSettings::AmplifyMP3,
                   .levelField = &AppSettings::AmplifyMP3Coeff,
                   .tagOptionField = &AppSettings::ID3TagOpt},
    TargetSettings{.format = FORMAT_WAV,
                   .autoParam = keys::kAutoDestWAVEncodingParam,
                   .bitRate = nullptr,
                   .bitRateScale = 1,
                   .sampleRate = keys::kWAVSampleRate,
                   .channels = keys::kWAVChannelNum,
                   .bits = keys::kWAVBitsPerSample,
                   .qualityMode = nullptr,
                   .quality = nullptr,
                   .amplify = keys::kAmplifyWAV,
                   .level = keys::kAmplifyWAVCoeff,
                   .tagOption = nullptr,
                   .tag = nullptr,
                   .id3v2Version = nullptr,
                   .amplifyField = &AppSettings::AmplifyWAV,
                   .levelField = &AppSettings::AmplifyWAVCoeff,
                   .tagOptionField = nullptr},
    TargetSettings{.format = FORMAT_FLAC,
                   .autoParam = keys::kAutoDestFLACEncodingParam,
                   .bitRate = nullptr,
                   .bitRateScale = 1,
                   .sampleRate = keys::kFLACSampleRate,
                   .channels = keys::kFLACChannels,
                   .bits = keys::kFLACBitsPerSample,
                   .qualityMode = nullptr,
                   .quality = nullptr,
                   .amplify = keys::kAmplifyFLAC,
                   .level = keys::kAmplifyFLACCoeff,
                   .tagOption = keys::kFLACTagOpt,
                   .tag = keys::kFLACTag,
                   .id3v2Version = nullptr,
                   .amplifyField = &AppSettings::AmplifyFLAC,
                   .levelField = &AppSettings::AmplifyFLACCoeff,
                   .tagOptionField = &AppSettings::FLACTagOpt,
                   .compression = keys::kFLACCompression},
    // Always 48 kHz: the encoder resamples any source itself.
    TargetSettings{.format = FORMAT_OPUS,
                   .autoParam = keys::kAutoDestOpusEncodingParam,
                   .bitRate = keys::kOpusBitRate,
                   .bitRateScale = 1,
                   .sampleRate = nullptr,
                   .channels = keys::kOpusChannels,
                   .bits = nullptr,
                   .qualityMode = nullptr,
                   .quality = nullptr,
                   .amplify = keys::kAmplifyOpus,
                   .level = keys::kAmplifyOpusCoeff,
                   .tagOption = keys::kOpusTagOpt,
                   .tag = keys::kOpusTag,
                   .id3v2Version = nullptr,
                   .amplifyField = &AppSettings::AmplifyOpus,
                   .levelField = &AppSettings::AmplifyOpusCoeff,
                   .tagOptionField = &AppSettings::OpusTagOpt},
};

}  // namespace

// The length of the span follows the table, so a row added there reaches callers that loop over it
// without a change here. The rows are constant and live as long as the program.
std::span<const TargetSettings> TargetSettingsRows() {
    return kRows;
}

// Searches the rows by format code, not by position, so the order of the table does not have to
// follow the numbering of the formats. Should two rows ever carry the same format, the first would
// win. The pointer refers to the table itself: callers may keep it but must not free it.
const TargetSettings* SettingsOfTarget(FormatCode format) {
    const auto* found = std::find_if(kRows.begin(), kRows.end(),
                                     [format](const auto& row) { return row.format == format; });
    // The end position must not be dereferenced, so a format without a row becomes null here, and
    // callers have to test for that.
    return found == kRows.end() ? nullptr : &*found;
}

}  // namespace sonalto
