#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/cancel_flag.h"
#include "base/format_code.h"
#include "base/reason.h"
#include "codecs/processing/loudness_meter.h"
#include "convert/file_monitor.h"
#include "settings/app_settings.h"

namespace sonalto {

// One file measured: its meter (kept for an album's figures), or why it could not be.
struct ScannedFile {
    std::string path;
    std::optional<LoudnessMeter> meter;
    Reason failure;
};

// Decodes `path` and measures it as it is (no level change, no conversion): what the
// loudness command reports.
ScannedFile ScanSource(FormatCode sourceFormat, const std::string& path,
                       const AppSettings& settings, const CancelFlag& cancel);

// Decodes `path` through the very chain a conversion to `targetFormat` runs (the level change
// of the settings, `extraFactor` on top of it, then rate and channel conversion to the PCM the
// target's encoder takes) and measures what reaches the encoder: the loudness the target holds.
ScannedFile ScanForTarget(FormatCode sourceFormat, FormatCode targetFormat, const std::string& path,
                          const AppSettings& settings, std::optional<float> extraFactor,
                          const CancelFlag& cancel);
// The same, stopped by the monitor's cancel; the monitor hears no progress (the conversion
// after it reports its own).
ScannedFile ScanForTarget(FormatCode sourceFormat, FormatCode targetFormat, const std::string& path,
                          const AppSettings& settings, FileMonitor& monitor);

// The files of one album, as `--album` and the ReplayGainAlbum setting group them: the files
// of one folder. Returns, for each path, the index of its album (in order of first sight).
std::vector<std::size_t> AlbumsOf(const std::vector<std::string>& paths);

}  // namespace sonalto
