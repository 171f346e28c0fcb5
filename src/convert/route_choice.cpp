/*
 * Decides which conversion function, if any, handles a pair of source and target formats.
 * PickRoute rejects unknown codes, then applies the setting for WAV and MP3 pairs, and only then
 * searches the table, where FormatIndex turns both codes into positions.
 */
#include "base/format_code.h"
#include "convert/routes.h"

namespace sonalto {

namespace {

// Pairs among WAV and MP3, either way or to itself: converted only on request. A source that is
// never a target (FLAC, Opus, AIFF, Wave64) always converts.
bool SkippedUnlessAllPairs(FormatCode source, FormatCode target) {
    return target != FORMAT_OGG && (source == FORMAT_WAV || source == FORMAT_MP3);
}

}  // namespace

std::optional<std::size_t> FormatIndex(FormatCode format) {
    switch (format) {
        case FORMAT_OGG:
            return 0;
        case FORMAT_WAV:
            return 1;
        case FORMAT_MP3:
            return 2;
        case FORMAT_FLAC:
            return 3;
        case FORMAT_OPUS:
            return 4;
        case FORMAT_AIFF:
            return 5;
        case FORMAT_W64:
            return 6;
    }
    return std::nullopt;
}

// The target check keeps the row in bounds: FLAC has index 3, but the rows end at 2. The pointer
// refers into this table and lasts no longer than it.
const RouteFunction* RouteTable::Find(FormatCode sourceFormat, FormatCode targetFormat) const {
    const auto source = FormatIndex(sourceFormat);
    const auto target = FormatIndex(targetFormat);
    if (!source || !target || !IsTargetFormat(targetFormat)) return nullptr;
    const RouteFunction& route = routes[*target][*source];
    return route ? &route : nullptr;
}

RouteTable RouteTable::Uniform(const RouteFunction& route) {
    RouteTable table;
    for (auto& row : table.routes) row.fill(route);
    return table;
}

RouteChoice PickRoute(const RouteTable& routes, const AppSettings& settings,
                      FormatCode sourceFormat, FormatCode targetFormat, RouteFunction& route) {
    if (!FormatIndex(sourceFormat) || !IsTargetFormat(targetFormat)) return RouteChoice::Unknown;
    // Tested before the lookup, so WAV to MP3 with the setting off is Skipped even if its slot is
    // empty.
    if (SkippedUnlessAllPairs(sourceFormat, targetFormat) && !settings.ConvertAllPairs) {
        return RouteChoice::Skipped;
    }
    const RouteFunction* found = routes.Find(sourceFormat, targetFormat);
    if (found == nullptr) return RouteChoice::Unknown;
    // Copied, so the caller's route does not depend on the table's lifetime.
    route = *found;
    return RouteChoice::Route;
}

}  // namespace sonalto
