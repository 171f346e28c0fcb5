/*
 * Compares the files on disk with what manifests recorded about them and reports each result.
 * RunVerifyManifests reads the manifests in turn and passes each recorded target to Problem, whose
 * text, empty for a good target, decides both the printed line and the exit status. Results go to
 * standard output and the summary to standard error, so the results can be piped on their own.
 */
#include "cli/verify_command.h"

#include <cstdio>

#include "base/file_queries.h"
#include "cli/line_field.h"
#include "cli/manifest.h"

namespace sonalto::cli {
namespace {

// Why a target is no longer what its line recorded; empty when it is.
std::string Problem(const ManifestIndex::RecordedTarget& done) {
    const std::optional<FileStatus> status = StatusOf(done.target);
    if (!status) return "the target is missing";
    if (!status->regularFile) return "the target is not a regular file";
    // The size is compared first because it needs no reading; the digest is computed only when the
    // sizes agree.
    if (status->size != done.size) {
        return "the target has " + std::to_string(status->size) + " bytes, not the " +
               std::to_string(done.size) + " written";
    }
    if (done.digest.empty()) return {};  // a line without a digest: the size is all it says
    const std::optional<std::string> digest = FileDigest(done.target);
    if (!digest) return "the target cannot be read";
    if (*digest != done.digest) return "the target's bytes changed since they were written";
    return {};
}

}  // namespace

int RunVerifyManifests(const std::vector<std::string>& manifests) {
    bool allGood = true;
    std::size_t checked = 0;
    for (const std::string& manifest : manifests) {
        if (!IsRegularFile(manifest)) {
            std::fprintf(stderr, "sonaltix-cli: '%s': not a readable manifest\n", manifest.c_str());
            // Stops at once: later manifests are not checked and no summary is printed, though
            // lines already written stay.
            return 2;
        }
        for (const ManifestIndex::RecordedTarget& done :
             ManifestIndex::Read(manifest).RecordedTargets()) {
            const std::string problem = Problem(done);
            std::string line = LineField(done.target) + (problem.empty() ? "\tOK" : "\tFAILED\t");
            if (!problem.empty()) line += problem;
            line += "\n";
            std::fwrite(line.data(), 1, line.size(), stdout);
            allGood = allGood && problem.empty();
            ++checked;
        }
    }
    // With no targets at all this reports 0 checked and the status is 0.
    std::fprintf(stderr, "sonaltix-cli: %zu target(s) checked, %s\n", checked,
                 allGood ? "all as written" : "some not as written");
    return allGood ? 0 : 1;
}

}  // namespace sonalto::cli
