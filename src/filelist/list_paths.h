#pragma once

#include <string>
#include <string_view>

namespace sonalto {

// What a path's extension makes of it when files are gathered for the list. Extensions compare
// without regard to ASCII case, as ExtensionOf finds them.
enum class PathKind { Ogg, Mp3, Wav, Shortcut, Other };

PathKind KindOfPath(std::string_view path);
inline bool IsSupportedAudioKind(PathKind kind) {
    return kind == PathKind::Ogg || kind == PathKind::Mp3 || kind == PathKind::Wav;
}

// The absolute, lexically normal form (no "//", "/./", "x/.."), so one file reached two ways is
// one path. Empty input stays empty.
std::string NormalListPath(std::string_view path);

}  // namespace sonalto
