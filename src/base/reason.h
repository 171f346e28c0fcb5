#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>

namespace sonalto {

// Why a file failed, or what to look at in one that converted, as a code and its values. The
// engine reports it; each front end words it: the command line in English (EnglishText), the
// window in the user's language. A new reason is a code here, its English in reason.cpp and its
// wording in the window's core_texts.cpp.
enum class ReasonCode {
    Message,            // `detail` as it stands: a decoder's, an encoder's or the system's words
    NoConversion,       // the source format has no route to the target
    PairNeedsAllPairs,  // WAV and MP3 into each other: only with the all-formats option
    ConversionFailed,   // the route failed without saying why
    TargetMissing,      // the route succeeded, but the target is empty or missing
    CannotResample,     // from `rate` to `otherRate` Hz
    DecodingError,      // at sample `position` of a `rate` Hz source; `detail`, when the decoder
                        // said why
    SamplesClipped,     // `position` samples clipped by the level change
    SourceEndsEarly,    // at sample `position` of the `total` the source stated, `rate` Hz
};

struct Reason {
    Reason() = default;
    // A reason in the words of the code that found it; implicit, so that a failure text a
    // decoder or encoder hands up is a reason as it stands.
    Reason(std::string message) : detail(std::move(message)) {}
    Reason(const char* message) : detail(message) {}
    explicit Reason(ReasonCode reasonCode) : code(reasonCode) {}

    bool empty() const { return code == ReasonCode::Message && detail.empty(); }
    bool operator==(const Reason&) const = default;

    ReasonCode code = ReasonCode::Message;
    std::string detail;
    uint64_t position = 0;  // a sample position, or a count
    uint64_t total = 0;
    int32_t rate = 0;
    int32_t otherRate = 0;
};

// The reason as the command line prints it and the tests name it.
std::string EnglishText(const Reason& reason);
// Its English, for a test's message.
std::ostream& operator<<(std::ostream& out, const Reason& reason);

// "mm:ss" of `samples` at `sampleRate`, as the list shows lengths.
std::string PlayingTime(uint64_t samples, int32_t sampleRate);

}  // namespace sonalto
