/*
 * Turns the lack of an external tool into a test failure that names the package to install.
 * RequireTool finds the tool's row in a fixed table, then Installed probes for it, through PATH
 * or, for mutagen, by a Python import.
 */
#include "support/required_tools.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "support/run_command.h"

namespace sonalto::test {

namespace {

struct KnownTool {
    const char* name;
    const char* package;
};

// A tool must have a row here before RequireTool accepts it, even if it is installed. Tool and
// package names may differ: ffprobe comes with ffmpeg.
const KnownTool kKnownTools[] = {
    {"sox", "sox"},
    {"ffmpeg", "ffmpeg"},
    {"ffprobe", "ffmpeg"},
    {"lame", "lame"},
    {"mpg123", "mpg123"},
    {"twolame", "twolame"},
    {"oggenc", "vorbis-tools"},
    {"oggdec", "vorbis-tools"},
    {"ogginfo", "vorbis-tools"},
    {"vorbiscomment", "vorbis-tools"},
    {"mutagen", "python3-mutagen"},
    {"mpg123", "mpg123"},
    {"mp3val", "mp3val"},
    {"zsh", "zsh"},
    {"fish", "fish"},
    {"loudgain", "loudgain"},
    {"python3", "python3"},
    {"flac", "flac"},
    {"metaflac", "flac"},
    {"setpriv", "util-linux"},
    {"taskset", "util-linux"},
    {"opusenc", "opus-tools"},
    {"opusdec", "opus-tools"},
    {"opusinfo", "opus-tools"},
};

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // An unset PATH becomes an empty text, which yields no folders, so the result is false.
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

bool Installed(const std::string& tool) {
    if (tool == "mutagen") {
        // A module has no program to find on PATH; the import exits with 0 when it succeeds.
        return RunCommand(std::string(kSystemPython) + " -c 'import mutagen'").exitCode == 0;
    }
    return OnPath(tool);
}

}  // namespace

testing::AssertionResult RequireTool(const std::string& tool) {
    for (const KnownTool& known : kKnownTools) {
        if (tool != known.name) continue;
        if (Installed(tool)) return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << tool << " is not installed; install the Debian package " << known.package
               << " (scripts/install-deps.sh installs every tool the tests use)";
    }
    return testing::AssertionFailure() << "no Debian package is known for the tool " << tool;
}

}  // namespace sonalto::test
