/*
 * Turns a finished file's result into the English texts shown for its row. The status comes from
 * the outcome alone, plus the target's name, loudness or failed path where that outcome uses one.
 * The reason and warnings take a separate path: they are gathered as codes in order, then
 * translated and joined.
 */
#include "convert/status_text.h"

#include <cstdio>

#include "base/path_text.h"

namespace sonalto {

std::string SiblingProductText() {
    return std::string("Corvanta (") + kSiblingHomePage + ")";
}

std::string StatusText(const FileResult& result) {
    switch (result.outcome) {
        case FileOutcome::Converted:
            if (result.loudness) {
                // The loudness of a target the batch measured, in the tenths loudness is read in.
                char lufs[32];
                // The size bound cuts an overlong number instead of overrunning the buffer; -14.23
                // gives " (-14.2 LUFS)", 13 characters and the terminator.
                std::snprintf(lufs, sizeof lufs, " (%.1f LUFS)", *result.loudness);
                return FileNameOf(result.targetPath) + lufs;
            }
            return FileNameOf(result.targetPath);
        case FileOutcome::TargetIsSource:
            return "Target file name is same as original file";
        case FileOutcome::TargetExistsSkipped:
            return "Target exists and skipped";
        case FileOutcome::FolderFailed:
            return "Failed to create folder \"" + result.failedPath + "\"";
        case FileOutcome::FileFailed:
            return "Failed to create file \"" + result.failedPath + "\".";
        case FileOutcome::PairSkipped:
            return "Skipped. Please use " + SiblingProductText() +
                   " to convert between WAV and MP3.";
        case FileOutcome::Cancelled:
            return "Cancelled";
        // Shares the general text after the switch; the specific cause appears only through
        // ReasonText.
        case FileOutcome::Failed:
            break;
    }
    return "Conversion Failure";
}

std::string ReasonText(const FileResult& result) {
    std::string text;
    for (const Reason& note : ResultNotes(result)) {
        // Separates notes without a trailing newline: two notes give one line break, a single note
        // none.
        if (!text.empty()) text += '\n';
        text += EnglishText(note);
    }
    return text;
}

std::vector<Reason> ResultNotes(const FileResult& result) {
    std::vector<Reason> notes;
    // An empty reason is left out, so a converted file with warnings starts at its first warning.
    if (!result.reason.empty()) notes.push_back(result.reason);
    for (const Reason& warning : result.warnings) notes.push_back(warning);
    return notes;
}

}  // namespace sonalto
