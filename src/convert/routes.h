#pragma once

#include <functional>
#include <string>

#include "base/format_code.h"
#include "codecs/pcm_chunk.h"
#include "convert/file_monitor.h"
#include "settings/app_settings.h"

namespace sonalto {

// A route converts one source file into one target file. True when the target is complete at
// `targetPath`; false otherwise (also when cancelled). A failed or cancelled route leaves no
// file behind and an existing file at `targetPath` as it was. Settings are read only.
using RouteFunction = std::function<bool(const AppSettings& settings, const std::string& sourcePath,
                                         const std::string& targetPath, FileMonitor& monitor)>;

// Every route: the source decoded, converted and written as the target format.
bool ConvertFile(FormatCode sourceFormat, FormatCode targetFormat, const AppSettings& settings,
                 const std::string& sourcePath, const std::string& targetPath,
                 FileMonitor& monitor);

// Whether a file with a core to spare is split over two threads (decoding and encoding): only
// when both halves have real work, decoding an MP3 or OGG stream or resampling on one side and
// an OGG or MP3 encoder on the other. A WAV source is read faster than chunks change threads,
// and a WAV target is written faster still.
bool SplitPays(FormatCode sourceFormat, FormatCode targetFormat, const AudioFormat& source,
               const AudioFormat& target);

// The routes by their usual names.
bool ConvertOggToWav(const AppSettings& settings, const std::string& sourcePath,
                     const std::string& targetPath, FileMonitor& monitor);
bool ConvertWavToOgg(const AppSettings& settings, const std::string& sourcePath,
                     const std::string& targetPath, FileMonitor& monitor);
bool ConvertMp3ToOgg(const AppSettings& settings, const std::string& sourcePath,
                     const std::string& targetPath, FileMonitor& monitor);
bool ConvertOggToOgg(const AppSettings& settings, const std::string& sourcePath,
                     const std::string& targetPath, FileMonitor& monitor);
bool ConvertOggToMp3(const AppSettings& settings, const std::string& sourcePath,
                     const std::string& targetPath, FileMonitor& monitor);

// Converts one file of any pair of formats. The real one is ConvertFile; a test passes its own.
struct Router {
    std::function<bool(FormatCode sourceFormat, FormatCode targetFormat,
                       const AppSettings& settings, const std::string& sourcePath,
                       const std::string& targetPath, FileMonitor& monitor)>
        convert;

    // The same route for every pair.
    static Router Uniform(RouteFunction route);
};

// The real conversion: ConvertFile for every pair.
const Router& DefaultRoutes();

enum class RouteChoice {
    Route,    // a route converts the pair
    Skipped,  // a pair between WAV and MP3 (or to itself) while ConvertAllPairs is off; the
              // sources that are never targets always convert
    Unknown,  // a source format the format table does not hold, or a target that is not one
};

// Picks the route for a source format and a batch target; `route` is set only for
// RouteChoice::Route.
RouteChoice PickRoute(const Router& routes, const AppSettings& settings, FormatCode sourceFormat,
                      FormatCode targetFormat, RouteFunction& route);

}  // namespace sonalto
