#pragma once

#include <cstdint>
#include <string>

#include "base/format_code.h"

namespace sonalto {

// Home page of the sibling product that converts between WAV and MP3, named in the skip text.
inline constexpr const char* kCorvantaHomePage = "https://www.quillmere.com/corvanta/";

inline constexpr const char* kConvertingStatus = "Converting...";
inline constexpr const char* kConversionFailureStatus = "Conversion Failure";
inline constexpr const char* kCancelledStatus = "Cancelled";
inline constexpr const char* kTargetIsSourceStatus = "Target file name is same as original file";
inline constexpr const char* kTargetExistsSkippedStatus = "Target exists and skipped";

// Status of a file whose pair of formats has no route.
std::string SkippedStatus();
// "Failed to create folder \"<folder>\"" and "Failed to create file \"<file>\"."
std::string FolderFailedStatus(const std::string& folder);
std::string FileFailedStatus(const std::string& file);

// Upper progress line: "Converting <name>...<percent>%".
std::string FileProgressText(const std::string& displayName, int32_t percent);
// Lower progress line: "Converting <n> of <total> file(s) to OGG..." (or MP3, WAV).
std::string BatchProgressText(int32_t number, int32_t total, FormatCode targetFormat);

}  // namespace sonalto
