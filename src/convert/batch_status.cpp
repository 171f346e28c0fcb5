/*
 * Builds status and progress texts from fixed wording and the caller's values, inserting names as
 * given and keeping nothing between calls.
 */
#include "convert/batch_status.h"

#include "base/format_code.h"

namespace sonalto {

std::string SkippedStatus() {
    return std::string("Skipped. Please use Corvanta (") + kCorvantaHomePage +
           ") to convert between WAV and MP3.";
}

std::string FolderFailedStatus(const std::string& folder) {
    return "Failed to create folder \"" + folder + "\"";
}

std::string FileFailedStatus(const std::string& file) {
    return "Failed to create file \"" + file + "\".";
}

// The percentage is not clamped here, so the caller keeps it in range; 42 gives "...42%".
std::string FileProgressText(const std::string& displayName, int32_t percent) {
    return "Converting " + displayName + "..." + std::to_string(percent) + "%";
}

std::string BatchProgressText(int32_t number, int32_t total, FormatCode targetFormat) {
    // Every format other than OGG and MP3 reads as WAV, so a new target format needs its own case.
    const char* name = targetFormat == FORMAT_OGG   ? "OGG"
                       : targetFormat == FORMAT_MP3 ? "MP3"
                                                    : "WAV";
    return "Converting " + std::to_string(number) + " of " + std::to_string(total) +
           " file(s) to " + name + "...";
}

}  // namespace sonalto
