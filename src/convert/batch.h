#pragma once

#include <cstdint>
#include <vector>

#include "convert/batch_list.h"
#include "convert/progress.h"
#include "convert/routes.h"
#include "filelist/file_entry.h"
#include "settings/app_settings.h"

namespace sonalto {

// Converts the given rows, in order, to `targetFormat`: for each, the status "Converting...",
// the target path from PrepareTargetPath, the route for the pair, and the outcome in the row's
// "Status" (the target's file name, a refusal, the skip text, "Conversion Failure" or
// "Cancelled"). Stops after the file during which the user cancelled. `entries` and `rows` have
// equal lengths. With BrowseOutputFolder set, shows the first existing target of the batch in
// the file manager afterwards.
void RunBatch(const AppSettings& settings, const std::vector<FileEntry*>& entries,
              const std::vector<int32_t>& rows, FormatCode targetFormat, IBatchList& list,
              IConvertProgress& progress, IFileManager& fileManager,
              const RouteTable& routes = DefaultRoutes());

enum class BatchStart {
    Started,
    NoSelection,  // ConvertSelected with no row selected
    EmptyList,    // ConvertAll on an empty list
};

// The message the caller shows (captioned "Sonalto", information icon) when no batch started;
// empty for BatchStart::Started.
const char* BatchStartMessage(BatchStart start);

// Every row of the list, in list order.
BatchStart ConvertAll(const AppSettings& settings, FormatCode targetFormat, IBatchList& list,
                      IConvertProgress& progress, IFileManager& fileManager,
                      const RouteTable& routes = DefaultRoutes());
// The selected rows, in list order.
BatchStart ConvertSelected(const AppSettings& settings, FormatCode targetFormat, IBatchList& list,
                           IConvertProgress& progress, IFileManager& fileManager,
                           const RouteTable& routes = DefaultRoutes());

}  // namespace sonalto
