/*
 * Reports on audio files without converting them. RunInfoList prints the paths that the arguments
 * stand for, while RunInfo probes each file and prints it as a JSON object or a tab-separated row.
 * Probe collects everything about one path into a ProbedPath, and the printers work from that
 * alone, taking a missing entry as the sign of failure. Each result is written before the next
 * file is probed, so memory does not grow with the details of a long list.
 */
#include "cli/info_command.h"

#include <cstdio>
#include <optional>

#include "base/file_queries.h"
#include "base/format_table.h"
#include "base/reason.h"
#include "cli/gather_sources.h"
#include "cli/json_text.h"
#include "cli/line_field.h"
#include "codecs/decoders/mp3_decoder.h"
#include "convert/pcm_source.h"
#include "filelist/file_list_model.h"
#include "filelist/file_probe.h"
#include "filelist/folder_search.h"
#include "filelist/row_texts.h"

namespace sonalto::cli {
namespace {

// Either `entry` is set, or it is empty and `error` says why; the other fields mean something only
// in the first case. Probe fills this by position, so the order of the fields matters there.
struct ProbedPath {
    std::string path;  // as given on the command line, or as found in a folder
    std::optional<FileEntry> entry;
    std::array<std::string, kListColumnCount> texts;
    std::optional<Mp3StreamFacts> mp3;  // MP3 only: what the decoder found beyond the row
    TagTexts tags;
    std::string error;  // why the probe failed
};

// Opens the file once more through a source for its format. A file that cannot be opened here, or
// carries no tag, gives empty texts and is not reported as a failure.
TagTexts TagsOf(const FileEntry& entry) {
    const std::unique_ptr<PcmSource> source = MakeSource(entry.format);
    if (!source || !source->Open(entry.sourcePath)) return {};
    const std::optional<FullTag> tag = CarriedTag(source->Tags());
    return tag ? TextsOfFullTag(*tag) : TagTexts{};
}

// Each path gets a list of its own, so a path given twice is reported twice.
ProbedPath Probe(const std::string& path) {
    ProbedPath probed{path, std::nullopt, {}, std::nullopt, {}, {}};
    FileListModel list;
    // The list's result carries no reason, so a failed file is probed a second time to learn it.
    if (list.ProbeFile(path) != ProbeResult::Added) {
        probed.error = ProbeFailureReason(path, ProbeAudioFileWithReason(path).failure);
        return probed;
    }
    const FileEntry& entry = list.entry(0);
    if (entry.format == FORMAT_MP3) {
        // The same decoder as the row's probe: the row's figures and these agree.
        CMp3Decoder decoder;
        // A failure here returns before `entry` is set, so an MP3 the decoder cannot open is
        // reported as an error although the list accepted it.
        if (!decoder.Open(entry.sourcePath)) {
            probed.error = EnglishText(decoder.OpenFailure());
            return probed;
        }
        probed.mp3 = decoder.facts();
    }
    // Copied, because `entry` refers into `list`, which ends with this function.
    probed.entry = entry;
    for (int column = 0; column < kListColumnCount; ++column) {
        probed.texts[column] = list.text(0, column);
    }
    probed.tags = TagsOf(entry);
    return probed;
}

// A format that is not in the table gives an empty name.
std::string_view FormatName(FormatCode format) {
    const FormatInfo* row = FindFormat(format);
    return row != nullptr ? row->word : std::string_view();
}

const char* ChannelModeName(int32_t mode) {
    switch (mode) {
        case 0:
            return "stereo";
        case 1:
            return "joint stereo";
        case 2:
            return "dual channel";
        // Takes mode 3 and any other value not listed above.
        default:
            return "mono";
    }
}

// Three decimals whatever the value: 2.5 becomes "2.500".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

std::string TagsObject(const TagTexts& tags) {
    const std::pair<const char*, const std::string*> fields[] = {
        {"title", &tags.title}, {"artist", &tags.artist}, {"album", &tags.album},
        {"year", &tags.year},   {"genre", &tags.genre},   {"comment", &tags.comment},
        {"track", &tags.track},
    };
    std::string object = "{";
    for (const auto& [name, value] : fields) {
        // Empty fields are left out, so a file without tags gives "{}".
        if (value->empty()) continue;
        object +=
            (object.size() > 1 ? ", \"" : "\"") + std::string(name) + "\": " + JsonQuoted(*value);
    }
    return object + "}";
}

std::string JsonObject(const ProbedPath& probed) {
    std::string object = "{" + JsonPathMember("path", probed.path);
    // A failed file has only these three members, so a reader should test "ok" before using any
    // other.
    if (!probed.entry)
        return object + ", \"ok\": false, \"error\": " + JsonQuoted(probed.error) + "}";
    const FileEntry& entry = *probed.entry;
    object += ", \"ok\": true, \"format\": " + JsonQuoted(FormatName(entry.format));
    // Channels, mode and length come from the decoder's facts, while the rates come from the list
    // entry.
    if (probed.mp3) {
        // The row's figures, then what decoding yields exactly and how the stream is made.
        const Mp3StreamFacts& facts = *probed.mp3;
        object += ", \"channels\": " + std::to_string(facts.channels);
        object += ", \"channelMode\": " + JsonQuoted(ChannelModeName(facts.mode));
        object += ", \"sampleRate\": " + std::to_string(entry.sampleRate);
        object += ", \"bitRate\": " + std::to_string(entry.bitRate);
        object +=
            std::string(", \"variableBitRate\": ") + (facts.variableBitRate ? "true" : "false");
        // The exact length, where the row may show a whole-seconds estimate.
        object += ", \"totalSamples\": " + std::to_string(facts.decodedSamples);
        // Uses the decoded length, so 66150 samples at 44100 Hz give 1.500. It may differ from the
        // "length" text below, which is the row's own.
        object += ", \"seconds\": " + Number(double(facts.decodedSamples) / entry.sampleRate);
        object += ", \"decodedSamples\": " + std::to_string(facts.decodedSamples);
        object += ", \"layer\": " + std::to_string(facts.layer);
        object += ", \"mpegVersion\": " +
                  JsonQuoted(facts.version == 25 ? "2.5" : std::to_string(facts.version));
        // A negative delay means there is no figure to give, and then the padding is left out with
        // it.
        if (facts.encoderDelay >= 0) {
            object += ", \"encoderDelay\": " + std::to_string(facts.encoderDelay);
            object += ", \"encoderPadding\": " + std::to_string(facts.encoderPadding);
        }
    } else {
        object += ", \"channels\": " + std::to_string(entry.channels);
        object += ", \"sampleRate\": " + std::to_string(entry.sampleRate);
        object += ", \"bitRate\": " + std::to_string(entry.bitRate);
        object += ", \"totalSamples\": " + std::to_string(entry.totalSamples);
        object += ", \"seconds\": " + Number(double(entry.totalSamples) / entry.sampleRate);
    }
    object += ", \"length\": " + JsonQuoted(probed.texts[COLUMN_LENGTH]);
    object += ", \"channelText\": " + JsonQuoted(probed.texts[COLUMN_CHANNELS]);
    object += ", \"tags\": " + TagsObject(probed.tags) + "}";
    return object;
}

void PrintPlain(const ProbedPath& probed) {
    // Failures go to standard error, so standard output holds nothing but rows.
    if (!probed.entry) {
        std::fprintf(stderr, "sonaltix-cli: %s: %s\n", probed.path.c_str(), probed.error.c_str());
        return;
    }
    const auto& texts = probed.texts;
    // One line of five tab-separated columns. The name comes from the file, so it goes through
    // LineField, while the other four are texts made by the list.
    std::printf("%s\t%s\t%s\t%s\t%s\n", LineField(texts[COLUMN_NAME]).c_str(),
                texts[COLUMN_LENGTH].c_str(), texts[COLUMN_BIT_RATE].c_str(),
                texts[COLUMN_FREQUENCY].c_str(), texts[COLUMN_CHANNELS].c_str());
}

// A folder stands for the audio files in it and its subfolders; anything else is
// probed as it is, so that its failure is named.
std::vector<std::string> ExpandFolders(const std::vector<std::string>& paths) {
    std::vector<std::string> expanded;
    for (const std::string& path : paths) {
        if (!path.empty() && IsFolder(path)) {
            // Appends to the same vector, so the order of the arguments is kept. A folder in which
            // nothing is found adds no path and causes no failure.
            SearchFolder(expanded, path);
        } else {
            expanded.push_back(path);
        }
    }
    return expanded;
}

}  // namespace

int RunInfoList(const std::vector<std::string>& arguments, bool nulSeparated) {
    // No output folder is excluded and nothing is mirrored; only the paths of the result are used.
    const GatheredSources gathered = GatherSources(arguments, std::nullopt, false);
    for (const std::string& argument : gathered.unusable) {
        std::fprintf(stderr, "sonaltix-cli: '%s': %s\n", argument.c_str(),
                     UnusableReason(argument).c_str());
    }
    for (const GatheredFile& file : gathered.files) {
        // Written as raw bytes by length, without any escaping. With NUL separators a name that
        // contains a line break stays whole, and ReadPathList can read the output back.
        std::fwrite(file.path.data(), 1, file.path.size(), stdout);
        std::fputc(nulSeparated ? '\0' : '\n', stdout);
    }
    return gathered.unusable.empty() ? 0 : 1;
}

int RunInfo(const std::vector<std::string>& arguments, bool json) {
    const std::vector<std::string> paths = ExpandFolders(arguments);
    bool allProbed = true;
    if (json) std::fputs("[", stdout);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const ProbedPath probed = Probe(paths[i]);
        // Once false it stays false, but the loop goes on to the remaining files.
        allProbed = allProbed && probed.entry.has_value();
        if (json) {
            // The comma is written before each object except the first, so the number of results
            // need not be known ahead. With no paths the output is "[", a line break and "]",
            // still a valid empty array.
            std::printf("%s\n  %s", i == 0 ? "" : ",", JsonObject(probed).c_str());
        } else {
            PrintPlain(probed);
        }
        // Lets a reader at the other end of a pipe see each result as soon as it is ready, and
        // keeps rows in step with messages on standard error.
        std::fflush(stdout);
    }
    if (json) std::fputs("\n]\n", stdout);
    return allProbed ? 0 : 1;
}

}  // namespace sonalto::cli
