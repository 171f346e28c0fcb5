#pragma once

#include <optional>
#include <vector>

#include "base/cancel_flag.h"
#include "base/format_code.h"
#include "convert/batch.h"
#include "convert/batch_plan.h"
#include "convert/file_monitor.h"
#include "settings/app_settings.h"

namespace sonalto {

using MeasuredFiles = std::vector<std::optional<FileMonitor::MeasuredLoudness>>;

// Album gain needs every file of an album measured before any of its targets is written, so a
// batch in album mode measures ahead: album by album (the files of one folder), the files of
// an album on up to `jobs` threads, each through its own conversion chain, keeping only the
// figures once the album is done. For each file, what was measured; nothing for a file that
// does not convert or could not be measured (its conversion measures it again and says why).
// Nothing at all when `cancel` was set meanwhile: then no target has been touched.
std::optional<MeasuredFiles> MeasureAlbumsAhead(const AppSettings& settings,
                                                const std::vector<BatchFile>& files,
                                                const std::vector<FilePlan>& plans,
                                                FormatCode targetFormat, const CancelFlag& cancel,
                                                int jobs);

}  // namespace sonalto
