/*
 * Reduces the detailed outcome of a file to the four kinds scripts see, and writes the file's
 * result as one JSON line. JsonLine gets the status from KindOf, the path from ShownTarget and the
 * reason from ReasonOf, so a new outcome has to be considered in each of these. A null result
 * stands for a file the batch did not reach.
 */
#include "cli/result_kind.h"

#include <cstdio>

#include "cli/json_text.h"
#include "convert/status_text.h"

namespace sonalto::cli {
namespace {

// There is no default, so a compiler can warn when a new kind has no case. Failed leaves the
// switch for the shared return.
const char* KindName(ResultKind kind) {
    switch (kind) {
        case ResultKind::Converted:
            return "converted";
        case ResultKind::Skipped:
            return "skipped";
        case ResultKind::Cancelled:
            return "cancelled";
        case ResultKind::Failed:
            break;
    }
    return "failed";
}

// Three decimals: 2.5 becomes "2.500". snprintf keeps the text within the buffer.
std::string JsonNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

}  // namespace

ResultKind KindOf(const FileResult& result) {
    switch (result.outcome) {
        case FileOutcome::Converted:
            return ResultKind::Converted;
        case FileOutcome::TargetExistsSkipped:
            return ResultKind::Skipped;
        case FileOutcome::Cancelled:
            return ResultKind::Cancelled;
        // An outcome not named above counts as failed, and so does a new one until it gets a case.
        default:
            return ResultKind::Failed;
    }
}

// Has to agree with KindOf: true for just the outcomes that give Converted or Skipped.
bool CountsAsDone(const FileResult& result) {
    return result.outcome == FileOutcome::Converted ||
           result.outcome == FileOutcome::TargetExistsSkipped;
}

std::string ShownTarget(const FileResult& result) {
    if (result.outcome == FileOutcome::Converted) return result.targetPath;
    // For a skipped file the path of the existing target is in failedPath, not in targetPath.
    if (result.outcome == FileOutcome::TargetExistsSkipped) return result.failedPath;
    return {};
}

std::string ReasonOf(const FileResult& result) {
    // The reason the conversion gave wins; the fixed texts below are for outcomes that came
    // without one.
    if (!result.reason.empty()) return EnglishText(result.reason);
    switch (result.outcome) {
        case FileOutcome::TargetIsSource:
            return "the target would replace the source";
        case FileOutcome::FolderFailed:
            return "cannot create the folder " + result.failedPath;
        case FileOutcome::FileFailed:
            return "cannot create the file " + result.failedPath;
        case FileOutcome::PairSkipped:
            return "WAV and MP3 are converted into each other only with --all-pairs";
        case FileOutcome::Failed:
            return "the conversion failed";
        default:
            return {};
    }
}

std::string JsonLine(const std::string& source, const FileResult* result, double audioSeconds,
                     double seconds) {
    std::string line = "{" + JsonPathMember("source", source);
    if (!result) {
        return line +
               ", \"status\": \"cancelled\", \"statusText\": \"\", \"target\": \"\", "
               "\"reason\": \"not started\", \"warnings\": [], \"audioSeconds\": " +
               JsonNumber(audioSeconds) + ", \"seconds\": 0}";
    }
    const ResultKind kind = KindOf(*result);
    line += ", \"status\": \"" + std::string(KindName(kind)) + "\"";
    line += ", \"statusText\": " + JsonQuoted(StatusText(*result));
    line += ", " + JsonPathMember("target", ShownTarget(*result));
    // A converted file has an empty reason here, whatever the result holds.
    line += ", \"reason\": " + JsonQuoted(kind == ResultKind::Converted ? "" : ReasonOf(*result));
    line += ", \"warnings\": [";
    for (std::size_t i = 0; i < result->warnings.size(); ++i) {
        line += (i == 0 ? "" : ", ") + JsonQuoted(EnglishText(result->warnings[i]));
    }
    line += "], \"audioSeconds\": " + JsonNumber(audioSeconds);
    line += ", \"seconds\": " + JsonNumber(seconds) + "}";
    return line;
}

}  // namespace sonalto::cli
