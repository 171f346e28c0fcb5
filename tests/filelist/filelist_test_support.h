#pragma once

#include <fstream>
#include <optional>
#include <string>

#include "filelist/file_entry.h"
#include "filelist/list_paths.h"
#include "support/scratch_files.h"

namespace sonalto::test {

// What FakeProbe reads as audio.
inline const std::string kFakeAudio = "ok";

// Stands in for the decoders: a supported file whose content starts with kFakeAudio is a one-second
// 44100 Hz stereo file of its extension's format; anything else cannot be read.
inline std::optional<FileEntry> FakeProbe(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(kFakeAudio.size(), '\0');
    if (!in.read(head.data(), static_cast<std::streamsize>(head.size())) || head != kFakeAudio) {
        return std::nullopt;
    }
    FileEntry entry;
    entry.sourcePath = path;
    const std::optional<SourceKind> kind = SourceKindOfPath(path);
    // The targets' own extensions only (".ogg", not ".oga").
    if (!kind || kind->extension->extension != kind->format->targetExtension) return std::nullopt;
    entry.format = kind->format->code;
    entry.sampleRate = 44100;
    entry.totalSamples = 44100;
    entry.channels = 2;
    entry.bitRate = 128;
    return entry;
}

}  // namespace sonalto::test
