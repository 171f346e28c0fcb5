#include "cli/info_command.h"

#include <cstdio>
#include <optional>

#include "base/file_queries.h"
#include "cli/json_text.h"
#include "filelist/file_list_model.h"
#include "filelist/list_paths.h"
#include "filelist/row_texts.h"

namespace sonalto::cli {
namespace {

struct ProbedPath {
    std::string path;  // as given on the command line
    std::optional<FileEntry> entry;
    std::array<std::string, kListColumnCount> texts;
    std::string error;  // why the probe failed
};

// The probe only says yes or no; this names the likely reason for the user.
std::string ProbeFailureReason(const std::string& path) {
    const auto status = StatusOf(path);
    if (!status) return "no such file";
    if (status->folder) return "is a folder";
    const bool regular = status->regularFile;
    switch (KindOfPath(path)) {
        case PathKind::Ogg:
            return regular ? "not a readable OGG Vorbis file" : "not a regular file";
        case PathKind::Mp3:
            return regular ? "not a readable MP3 file" : "not a regular file";
        case PathKind::Wav:
            return regular ? "not a readable WAV file" : "not a regular file";
        case PathKind::Shortcut:
        case PathKind::Other:
            break;
    }
    return "not an OGG, MP3 or WAV file";
}

// Each path gets a list of its own, so a path given twice is reported twice.
ProbedPath Probe(const std::string& path) {
    ProbedPath probed{path, std::nullopt, {}, {}};
    FileListModel list;
    if (list.ProbeFile(path) != ProbeResult::Added) {
        probed.error = ProbeFailureReason(path);
        return probed;
    }
    probed.entry = list.entry(0);
    for (int column = 0; column < kListColumnCount; ++column) {
        probed.texts[column] = list.text(0, column);
    }
    return probed;
}

const char* FormatName(FormatCode format) {
    switch (format) {
        case FORMAT_OGG:
            return "ogg";
        case FORMAT_MP3:
            return "mp3";
        case FORMAT_WAV:
            return "wav";
        default:
            return "";
    }
}

std::string JsonObject(const ProbedPath& probed) {
    std::string object = "{\"path\": " + JsonQuoted(probed.path);
    if (!probed.entry)
        return object + ", \"ok\": false, \"error\": " + JsonQuoted(probed.error) + "}";
    const FileEntry& entry = *probed.entry;
    object += ", \"ok\": true, \"format\": " + JsonQuoted(FormatName(entry.format));
    object += ", \"channels\": " + std::to_string(entry.channels);
    object += ", \"sampleRate\": " + std::to_string(entry.sampleRate);
    object += ", \"bitRate\": " + std::to_string(entry.bitRate);
    object += ", \"totalSamples\": " + std::to_string(entry.totalSamples);
    object += ", \"length\": " + JsonQuoted(probed.texts[COLUMN_LENGTH]);
    object += ", \"channelText\": " + JsonQuoted(probed.texts[COLUMN_CHANNELS]) + "}";
    return object;
}

void PrintPlain(const ProbedPath& probed) {
    if (!probed.entry) {
        std::fprintf(stderr, "sonaltix-cli: %s: %s\n", probed.path.c_str(), probed.error.c_str());
        return;
    }
    const auto& texts = probed.texts;
    std::printf("%s\t%s\t%s\t%s\t%s\n", texts[COLUMN_NAME].c_str(), texts[COLUMN_LENGTH].c_str(),
                texts[COLUMN_BIT_RATE].c_str(), texts[COLUMN_FREQUENCY].c_str(),
                texts[COLUMN_CHANNELS].c_str());
}

}  // namespace

int RunInfo(const std::vector<std::string>& paths, bool json) {
    bool allProbed = true;
    if (json) std::fputs("[", stdout);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const ProbedPath probed = Probe(paths[i]);
        allProbed = allProbed && probed.entry.has_value();
        if (json) {
            std::printf("%s\n  %s", i == 0 ? "" : ",", JsonObject(probed).c_str());
        } else {
            PrintPlain(probed);
        }
        std::fflush(stdout);
    }
    if (json) std::fputs("\n]\n", stdout);
    return allProbed ? 0 : 1;
}

}  // namespace sonalto::cli
