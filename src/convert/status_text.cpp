#include "convert/status_text.h"

#include "base/path_text.h"

namespace sonalto {

std::string SiblingProductText() {
    return std::string("Corvanta (") + kSiblingHomePage + ")";
}

std::string StatusText(const FileResult& result) {
    switch (result.outcome) {
        case FileOutcome::Converted:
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
        case FileOutcome::Failed:
            break;
    }
    return "Conversion Failure";
}

std::string ReasonText(const FileResult& result) {
    std::string text = result.reason;
    for (const std::string& warning : result.warnings) {
        if (!text.empty()) text += '\n';
        text += warning;
    }
    return text;
}

}  // namespace sonalto
