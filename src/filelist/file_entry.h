#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/file_outcome.h"
#include "base/format_code.h"
#include "base/reason.h"

namespace sonalto {

// One row of the file list: what a probe found out about a source file.
struct FileEntry {
    std::string sourcePath;   // absolute, lexically normal; the row's identity
    uint32_t channels = 0;    // OGG, WAV: channel count; MP3: channel mode 0..3
    uint32_t sampleRate = 0;  // Hz; 1 when the file reported 0
    int32_t bitRate = 0;      // kbit/s
    uint32_t totalSamples = 0;
    FormatCode format{};
    std::string targetPath;  // target of the last successful conversion, else empty
    // Why the last conversion failed, or what to look at after a success (the warnings); empty
    // otherwise.
    std::vector<Reason> reasons;
    // How the last conversion ended, and the folder or file its status names (FolderFailed,
    // FileFailed); nothing before the first and while one runs. The status text is the row's.
    std::optional<FileOutcome> outcome;
    std::string failedPath;
    // The integrated loudness (LUFS) of the target of the last conversion, when that measured
    // it; the status of a converted row shows it.
    std::optional<double> loudness;
};

}  // namespace sonalto
