#pragma once

#include <optional>
#include <string>
#include <utility>

#include "base/reason.h"
#include "filelist/file_entry.h"

namespace sonalto {

// What a probe found: the new row's entry, or why the file cannot be listed.
struct Probed {
    // Implicit, so that any probe returning an optional entry serves as one.
    Probed(std::optional<FileEntry> found) : entry(std::move(found)) {}
    static Probed Failure(Reason reason) {
        Probed probed(std::nullopt);
        probed.failure = std::move(reason);
        return probed;
    }
    // A decoder's own refusal, as it stands.
    static Probed Failure(std::string decoderText) {
        return Failure(Reason(std::move(decoderText)));
    }

    std::optional<FileEntry> entry;
    Reason failure;  // empty when nothing was said
};

// ProbeAudioFile with the reason of a failure: "cannot open the file: Permission denied", "not a
// WAV file", "unsupported WAV encoding: 12-bit PCM", ...
Probed ProbeAudioFileWithReason(const std::string& path);

// The probe of a source format, chosen by the format its file name says (an Ogg file of either
// name is probed by the codec it carries); ReasonCode::NoProbe for a format without one.
Probed ProbeOfFormat(FormatCode format, const std::string& path);

// Opens a regular file with the decoder its extension names (".ogg", ".mp3", ".wav", ".flac",
// ".opus", ".aif", ".aiff", ".aifc", ".w64", any case; ".ogg" and ".oga" by the codec inside:
// Vorbis, Opus or FLAC) and reads its properties; the decoder is closed before returning. Nothing
// when the extension is none of these, the path is not a readable regular file, or the decoder
// refuses it. sourcePath is the path as given; targetPath stays empty.
std::optional<FileEntry> ProbeAudioFile(const std::string& path);

}  // namespace sonalto
