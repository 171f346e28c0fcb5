#include "base/reason.h"

#include <cstdio>
#include <ostream>

namespace sonalto {

std::string EnglishText(const Reason& reason) {
    switch (reason.code) {
        case ReasonCode::Message:
            return reason.detail;
        case ReasonCode::NoConversion:
            return "no conversion for this source format";
        case ReasonCode::PairNeedsAllPairs:
            // The status names another product; this says how this one converts the file.
            return "WAV and MP3 are converted into each other only with the \"Convert between all "
                   "formats\" option (--all-pairs on the command line)";
        case ReasonCode::ConversionFailed:
            return "the conversion failed";
        case ReasonCode::TargetMissing:
            return "the target is empty or missing";
        case ReasonCode::CannotResample:
            return "cannot convert " + std::to_string(reason.rate) + " Hz to " +
                   std::to_string(reason.otherRate) + " Hz";
        case ReasonCode::DecodingError:
            return "decoding error at " + PlayingTime(reason.position, reason.rate) + " (sample " +
                   std::to_string(reason.position) + ")" +
                   (reason.detail.empty() ? "" : ": " + reason.detail);
        case ReasonCode::SamplesClipped:
            return std::to_string(reason.position) + " samples clipped by the level change";
        case ReasonCode::SourceEndsEarly:
            return "source ends at " + PlayingTime(reason.position, reason.rate) + " of " +
                   PlayingTime(reason.total, reason.rate);
    }
    return reason.detail;
}

std::string PlayingTime(uint64_t samples, int32_t sampleRate) {
    const uint64_t seconds = sampleRate > 0 ? samples / static_cast<uint64_t>(sampleRate) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
    return text;
}

std::ostream& operator<<(std::ostream& out, const Reason& reason) {
    return out << EnglishText(reason);
}

}  // namespace sonalto
