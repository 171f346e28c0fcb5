#include "convert/routes.h"
#include "base/format_code.h"

namespace sonalto {

namespace {

const RouteFunction* RouteFor(const RouteTable& routes, int32_t source, int32_t target) {
    switch (target) {
        case FORMAT_OGG:
            if (source == FORMAT_OGG) return &routes.oggToOgg;
            if (source == FORMAT_WAV) return &routes.wavToOgg;
            if (source == FORMAT_MP3) return &routes.mp3ToOgg;
            break;
        case FORMAT_MP3:
            if (source == FORMAT_OGG) return &routes.oggToMp3;
            if (source == FORMAT_WAV) return &routes.wavToMp3;
            if (source == FORMAT_MP3) return &routes.mp3ToMp3;
            break;
        case FORMAT_WAV:
            if (source == FORMAT_OGG) return &routes.oggToWav;
            if (source == FORMAT_WAV) return &routes.wavToWav;
            if (source == FORMAT_MP3) return &routes.mp3ToWav;
            break;
        default:
            break;
    }
    return nullptr;
}

// Pairs among WAV and MP3 targets whose source is not OGG: converted only on request.
bool SkippedUnlessAllPairs(int32_t source, int32_t target) {
    return target != FORMAT_OGG && source != FORMAT_OGG;
}

}  // namespace

RouteChoice PickRoute(const RouteTable& routes, const AppSettings& settings, FormatCode sourceFormat,
                      FormatCode targetFormat, RouteFunction& route) {
    const RouteFunction* found = RouteFor(routes, sourceFormat, targetFormat);
    if (found == nullptr) return RouteChoice::Unknown;
    if (SkippedUnlessAllPairs(sourceFormat, targetFormat) && !settings.ConvertAllPairs) {
        return RouteChoice::Skipped;
    }
    if (!*found) return RouteChoice::Unknown;
    route = *found;
    return RouteChoice::Route;
}

}  // namespace sonalto
