#pragma once

#include "cli/cli_args.h"

namespace sonalto::cli {

// Measures each file (a folder stands for the audio files in it and its subfolders) and prints
// its loudness, loudness range, true peak and ReplayGain 2.0 gain and peak, tab-separated, one
// line per file; with `json` one JSON object per line. Writes nothing. Returns 0 when every
// file was measured, 1 otherwise.
int RunLoudness(const LoudnessOptions& options);

}  // namespace sonalto::cli
