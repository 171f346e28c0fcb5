#pragma once

#include <cstdint>
#include <string>

#include "filelist/file_entry.h"

namespace sonalto {

// The columns of the file list, in display order.
enum ListColumn : int {
    COLUMN_NAME = 0,
    COLUMN_LENGTH = 1,
    COLUMN_BIT_RATE = 2,
    COLUMN_FREQUENCY = 3,
    COLUMN_CHANNELS = 4,
    COLUMN_STATUS = 5,
};
inline constexpr int kListColumnCount = 6;

// "mm:ss" with unbounded minutes; sampleRate must not be 0.
std::string LengthText(uint32_t totalSamples, uint32_t sampleRate);
std::string BitRateText(int32_t bitRate);
std::string FrequencyText(uint32_t sampleRate);
// MP3: the channel mode's name ("" for an unknown mode); OGG and WAV: "Mono", "Stereo" or the
// count itself.
std::string ChannelText(FormatCode format, uint32_t channels);

}  // namespace sonalto
