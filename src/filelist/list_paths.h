#pragma once

#include <string>
#include <string_view>

namespace sonalto {

// What a path's extension makes of it when files are gathered for the list. Extensions compare
// without regard to ASCII case, as ExtensionOf finds them.
// Beside the three formats that are also targets, the sources read only: ".flac", ".opus",
// ".oga" (Ogg audio, whatever its codec), ".aif"/".aiff"/".aifc" and ".w64".
enum class PathKind { Ogg, Mp3, Wav, Flac, Opus, Oga, Aiff, W64, Shortcut, Other };

// The audio kinds in the order a folder search takes a folder's files.
inline constexpr PathKind kAudioKinds[] = {PathKind::Ogg,  PathKind::Mp3,  PathKind::Wav,
                                           PathKind::Flac, PathKind::Opus, PathKind::Oga,
                                           PathKind::Aiff, PathKind::W64};

PathKind KindOfPath(std::string_view path);
inline bool IsSupportedAudioKind(PathKind kind) {
    return kind != PathKind::Shortcut && kind != PathKind::Other;
}

// The absolute, lexically normal form (no "//", "/./", "x/.."), so one file reached two ways is
// one path. Empty input stays empty.
std::string NormalListPath(std::string_view path);

}  // namespace sonalto
