#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/format_code.h"

namespace sonalto {

// What a file of a format holds that a conversion reads from it or writes into it.
enum class TagCarriage {
    None,
    Tags,             // text fields only
    TagsAndPictures,  // text fields and pictures
};

// A file name ending a folder search takes as a source. Groups are taken one after another,
// each group's files in name order; extensions of one group are taken together.
struct SourceExtension {
    std::string_view extension;  // with its dot, compared without regard to ASCII case
    int searchGroup;
    std::string_view kindName;  // "not a readable OGG Vorbis file"
    // A file that fails to probe is told by its decoder's own words rather than by kindName
    // alone.
    bool probeExplains;
};

// Everything the program knows about one format, in one row.
struct FormatInfo {
    FormatCode code;
    std::string_view word;             // on the command line: `--to` for a target, `info --json`
    std::string_view displayName;      // in texts: "Converting 1 of 2 file(s) to OGG..."
    bool target;                       // a batch converts to it
    std::string_view targetExtension;  // with its dot; empty for a source only
    std::span<const SourceExtension> sourceExtensions;
    std::span<const std::string_view> mimeTypes;  // every type a file manager may give its files
    TagCarriage sourceCarries;                    // what a source of it hands on to a target
    TagCarriage targetCarries;  // what a target of it is written with; None for a source only
    // Plain PCM: read or written faster than blocks change threads, so a conversion with
    // nothing else to do does not split across two.
    bool plainPcm;
    // WAV and MP3 convert into each other, or into themselves, only while ConvertAllPairs is on.
    bool pairRule;
    // Holds exactly the samples it was given: a target of it is verified by default.
    bool lossless;
};

// Every format, in the order of the `--to` words and of the format lists in texts.
std::span<const FormatInfo> Formats();

// The row of a format code; null for a code the table does not hold.
const FormatInfo* FindFormat(FormatCode code);

// The row of a target named by its command-line word, in any ASCII case; null when the word
// names no target.
const FormatInfo* FindTargetByWord(std::string_view word);

// A source extension and the format whose row holds it.
struct SourceKind {
    const FormatInfo* format;
    const SourceExtension* extension;
};

// The source kind of a path's extension (".OGG" as ".ogg"); nothing for a file name no format
// takes, a shortcut included.
std::optional<SourceKind> FindSourceKind(std::string_view extension);

// The highest search group of any source extension.
int LastSearchGroup();

// True for a format a batch converts to.
bool IsTargetFormat(FormatCode code);

// The targets' words joined by `separator` ("ogg|mp3|wav"), or as a list ("ogg, mp3 or wav").
std::string TargetWords(std::string_view separator);
std::string TargetWordList();

}  // namespace sonalto
