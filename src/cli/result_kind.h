#pragma once

#include <string>

#include "convert/file_result.h"

namespace sonalto::cli {

// A file's result as scripts see it: skipped is a target that exists and was kept; a WAV/MP3
// pair left alone without --all-pairs did not give what was asked and is failed.
enum class ResultKind { Converted, Skipped, Failed, Cancelled };

ResultKind KindOf(const FileResult& result);

// Converted, or skipped because its target exists: what a re-run of the same command gives.
bool CountsAsDone(const FileResult& result);

// The target a line names: the written target, or the existing target that was kept.
std::string ShownTarget(const FileResult& result);

// Why the file failed, in a few words: the reason the conversion gave, or one for the outcome.
std::string ReasonOf(const FileResult& result);

// One JSON object (no newline) for a file: source, status (converted, skipped, failed or
// cancelled), statusText, target, reason, warnings, audioSeconds, seconds. A file the batch did
// not reach (`result` null) is cancelled with an empty status text.
std::string JsonLine(const std::string& source, const FileResult* result, double audioSeconds,
                     double seconds);

}  // namespace sonalto::cli
