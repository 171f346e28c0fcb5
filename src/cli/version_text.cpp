/*
 * Assembles the version text as one string, a fixed notice followed by a line for each codec
 * library, and leaves the printing to the caller.
 */
#include "cli/version_text.h"

#include "base/version.h"
#include "codecs/library_versions.h"

namespace sonalto::cli {

std::string VersionText() {
    // Starting from a std::string makes each `+` that follows a string concatenation.
    std::string text = std::string("sonaltix-cli (Sonalto) ") + kFullVersion +
                       "\n"
                       "Copyright (C) 2026 The Sonalto developers\n"
                       "License GPLv3+: GNU GPL version 3 or later "
                       "<https://gnu.org/licenses/gpl.html>.\n"
                       "This is free software: you are free to change and redistribute it.\n"
                       "There is NO WARRANTY, to the extent permitted by law.\n"
                       "\n"
                       "Codec libraries:\n";
    for (const LibraryVersion& library : CodecLibraryVersions()) {
        text += "  " + library.name + " " + library.version;
        // The mark is set per library: name x, version 1.2 gives `  x 1.2 (built with)`.
        if (library.builtWith) text += " (built with)";
        text += '\n';
    }
    return text;
}

}  // namespace sonalto::cli
