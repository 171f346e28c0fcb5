/*
 * Formats a file's numeric properties as the texts shown in the list columns.
 */
#include "filelist/row_texts.h"

#include <cstdio>

namespace sonalto {

std::string LengthText(uint32_t totalSamples, uint32_t sampleRate) {
    // Whole seconds, rounded down: 3307500 samples at 44100 Hz give 75, shown as "01:15". A zero
    // rate counts as 1 to avoid dividing by zero.
    const uint32_t seconds = totalSamples / (sampleRate == 0 ? 1 : sampleRate);
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u", seconds / 60, seconds % 60);
    return text;
}

std::string BitRateText(int32_t bitRate) {
    return std::to_string(bitRate) + " kbps";
}

std::string FrequencyText(uint32_t sampleRate) {
    return std::to_string(sampleRate) + " Hz";
}

std::string ChannelText(FormatCode format, uint32_t channels) {
    // MP3 entries carry a mode code, so 1 means joint stereo here but mono below.
    if (format == FORMAT_MP3) {
        switch (channels) {
            case 0:
                return "Stereo";
            case 1:
                return "Joint Stereo";
            case 2:
                return "Dual Channel";
            case 3:
                return "Mono";
            default:
                return "";
        }
    }
    if (channels <= 1) return "Mono";
    if (channels == 2) return "Stereo";
    return std::to_string(channels);
}

}  // namespace sonalto
