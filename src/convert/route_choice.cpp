/*
 * Decides whether a source and target format pair is converted, skipped or unknown, and binds the
 * pair into a route that takes just settings, paths and monitor. Uniform goes the other way and
 * wraps one such route as a router for all pairs.
 */
#include "base/format_code.h"
#include "base/format_table.h"
#include "convert/routes.h"

namespace sonalto {

Router Router::Uniform(RouteFunction route) {
    return {[route = std::move(route)](FormatCode, FormatCode, const AppSettings& settings,
                                       const std::string& sourcePath, const std::string& targetPath,
                                       FileMonitor& monitor) {
        return route(settings, sourcePath, targetPath, monitor);
    }};
}

RouteChoice PickRoute(const Router& routes, const AppSettings& settings, FormatCode sourceFormat,
                      FormatCode targetFormat, RouteFunction& route) {
    const FormatInfo* source = FindFormat(sourceFormat);
    const FormatInfo* target = FindFormat(targetFormat);
    // The null checks come first because the later tests read through both pointers. `route` is
    // assigned only when the result is Route; on Unknown and Skipped it keeps what the caller had
    // in it.
    if (source == nullptr || target == nullptr || !target->target || !routes.convert) {
        return RouteChoice::Unknown;
    }
    // A source that is never a target (FLAC, Opus, AIFF, Wave64) always converts.
    if (source->pairRule && target->pairRule && !settings.ConvertAllPairs) {
        return RouteChoice::Skipped;
    }
    // A copy: a plan may outlive the router it was made with.
    route = [convert = routes.convert, sourceFormat, targetFormat](
                const AppSettings& fileSettings, const std::string& sourcePath,
                const std::string& targetPath, FileMonitor& monitor) {
        return convert(sourceFormat, targetFormat, fileSettings, sourcePath, targetPath, monitor);
    };
    return RouteChoice::Route;
}

}  // namespace sonalto
