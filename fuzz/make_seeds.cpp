// Writes the seed inputs that no fixture file provides: settings files as the program saves
// them and shell links in the published layout. Usage: make_seeds FOLDER (it gets "settings/"
// and "shell_link/").
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "filelist/shell_link_builder.h"
#include "settings/app_settings.h"
#include "tags/tag_info.h"

namespace {

namespace fs = std::filesystem;

// Saves one settings object untouched and one with changed values, both with the folder and
// options flags combined. The changed one mixes numbers with texts outside ASCII, so the fuzzer
// starts from multi-byte characters as well.
void WriteSettingsSeeds(const fs::path& folder) {
    sonalto::AppSettings defaults(folder / "defaults.ini");
    defaults.Save(sonalto::AppSettings::kSaveFolder | sonalto::AppSettings::kSaveOptions);

    sonalto::AppSettings edited(folder / "edited.ini");
    edited.Folder = "/home/user/Music/Ältere Aufnahmen";
    edited.DestSpecifiedFolder = "/tmp/out";
    edited.MP3ChannelMode = 3;
    edited.AmplifyWAVCoeff = 250;
    edited.OGGChannels = 1;
    edited.ConvertJobs = 4;
    sonalto::SetFieldText(edited.ID3Tag.title, "Título ♪");
    edited.ID3Tag.hasTrack = 1;
    edited.ID3Tag.track = 7;
    edited.Save(sonalto::AppSettings::kSaveFolder | sonalto::AppSettings::kSaveOptions);
}

// Each entry sets only the fields that matter to its variant and leaves the rest at the defaults
// of ShellLinkFields. The file name is the key under which the link is written.
void WriteLinkSeeds(const fs::path& folder) {
    using sonalto::test::BuildShellLink;
    const std::vector<std::pair<std::string, sonalto::test::ShellLinkFields>> links = {
        {"relative.lnk", {.relativePath = "music/song.mp3"}},
        {"local.lnk", {.localBasePath = "/music/", .commonSuffix = "a.ogg"}},
        {"wide_info.lnk",
         {.localBasePath = "/m/", .commonSuffix = "b.wav", .wideLinkInfo = true, .name = "x"}},
        {"network.lnk", {.networkOnly = true, .relativePath = "c.wav"}},
        {"ansi_strings.lnk", {.relativePath = "d.mp3", .wideStrings = false, .withIdList = false}},
    };
    for (const auto& [name, fields] : links) {
        const std::vector<uint8_t> bytes = BuildShellLink(fields);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the next link is built.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    // The folders must exist before the writers run, as opening an output stream does not create
    // them. Existing folders are accepted, so the program can be run again on the same root.
    fs::create_directories(root / "settings");
    fs::create_directories(root / "shell_link");
    WriteSettingsSeeds(root / "settings");
    WriteLinkSeeds(root / "shell_link");
    return 0;
}
