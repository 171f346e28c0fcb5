#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/format_code.h"

#include "convert/progress.h"
#include "settings/app_settings.h"

namespace sonalto {

// A route converts one source file into one target file. It returns 1 when the target is
// complete at `targetPath`, 0 otherwise (also when cancelled); a failed or cancelled route
// leaves no file behind and an existing file at `targetPath` as it was. Settings are read only.
using RouteFunction = std::function<int(const AppSettings& settings, const std::string& sourcePath,
                                        const std::string& targetPath, IConvertProgress& progress)>;

int ConvertOggToWav(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress);
int ConvertWavToOgg(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress);
int ConvertMp3ToOgg(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress);
int ConvertOggToOgg(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress);
int ConvertOggToMp3(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress);
// The pairs that convert only with ConvertAllPairs on.
int ConvertWavToWav(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress);
int ConvertMp3ToWav(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress);
int ConvertWavToMp3(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress);
int ConvertMp3ToMp3(const AppSettings& settings, const std::string& sourcePath,
                    const std::string& targetPath, IConvertProgress& progress);

// One route per pair of source and target format.
struct RouteTable {
    RouteFunction oggToOgg, wavToOgg, mp3ToOgg;
    RouteFunction oggToMp3, wavToMp3, mp3ToMp3;
    RouteFunction oggToWav, wavToWav, mp3ToWav;
};

// The real routes above.
const RouteTable& DefaultRoutes();

enum class RouteChoice {
    Route,    // a route converts the pair
    Skipped,  // a pair between WAV and MP3 (or to itself) while ConvertAllPairs is off
    Unknown,  // a source or target format code the engine does not know
};

// Picks the route for a source format and a batch target; `route` is set only for
// RouteChoice::Route.
RouteChoice PickRoute(const RouteTable& routes, const AppSettings& settings, FormatCode sourceFormat,
                      FormatCode targetFormat, RouteFunction& route);

}  // namespace sonalto
