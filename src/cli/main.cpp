/*
 * Parses the arguments, runs the one command they name and turns its result into the exit status.
 * Run returns the command's status and main may still change it, because buffered output can fail
 * as late as the final flush.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/convert_command.h"
#include "cli/info_command.h"
#include "cli/interrupt.h"
#include "cli/loudness_command.h"
#include "cli/settings_command.h"
#include "cli/verify_command.h"
#include "cli/version_text.h"

namespace {

// Kept apart from the 1 that main gives for failed output, so a script can tell a bad command line
// from that.
constexpr int kUsageError = 2;

int Run(const std::vector<std::string>& args) {
    using namespace sonalto::cli;
    std::string error;
    const std::optional<Arguments> arguments = ParseArguments(args, error);
    if (!arguments) {
        std::fprintf(stderr, "sonaltix-cli: %s\nTry 'sonaltix-cli --help'.\n", error.c_str());
        return kUsageError;
    }
    switch (arguments->command) {
        case Command::Help:
            std::fputs(UsageText(), stdout);
            return 0;
        case Command::Version:
            std::fputs(VersionText().c_str(), stdout);
            return 0;
        case Command::Info:
            // The list form is tested first, so `json` has no effect together with it.
            if (arguments->info.list) {
                return RunInfoList(arguments->info.paths, arguments->info.nulSeparated);
            }
            return RunInfo(arguments->info.paths, arguments->info.json);
        case Command::Convert:
            return RunConvert(arguments->convert);
        case Command::Settings:
            return RunSettings(arguments->settings);
        case Command::Loudness:
            return RunLoudness(arguments->loudness);
        case Command::Verify:
            return RunVerifyManifests(arguments->manifests);
    }
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    // Installed before any work starts. It also ignores SIGPIPE, without which a closed pipe would
    // end the process before the check below.
    sonalto::cli::InstallInterruptHandlers();
    const std::vector<std::string> args(argv + 1, argv + argc);
    int status = Run(args);
    // Output that could not be written (a full disk, a closed pipe) is a failure too.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "sonaltix-cli: cannot write to standard output\n");
        // A status that already reports a failure is kept.
        if (status == 0) status = 1;
    }
    return status;
}
