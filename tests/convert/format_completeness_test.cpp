// Every format of the format table has all its pieces: a source its probe, its decoder and its
// extensions in the folder search; a target its extension, its command-line word, its settings,
// its sink and its place in the help. The desktop entry and the AppStream file declare exactly
// the table's MIME types.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/format_table.h"
#include "convert/progress_view.h"
#include "convert/sinks/target_sinks.h"
#include "convert/sources/source_decoders.h"
#include "convert/target_path.h"
#include "filelist/file_probe.h"
#include "filelist/folder_search.h"
#include "settings/setting_table.h"
#include "settings/target_settings.h"
#include "support/run_command.h"
#include "support/scratch_files.h"

namespace sonalto {
namespace {

using test::RunCommand;
using test::ScopedFolder;
using test::ShellQuote;

// A file of the source tree, by its path under src/.
std::string SourceFile(const std::string& relative) {
    std::ifstream in(std::string(SONALTO_FIXTURES) + "/../../src/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> TableMimeTypes() {
    std::set<std::string> types;
    for (const FormatInfo& format : Formats()) {
        for (std::string_view type : format.mimeTypes) types.emplace(type);
    }
    return types;
}

bool IsIntField(const char* name) {
    const SettingRow* field = name != nullptr ? FindSettingRow(name) : nullptr;
    return field != nullptr && std::holds_alternative<int32_t AppSettings::*>(field->member);
}

TEST(FormatCompleteness, EverySourceHasAProbeADecoderAndItsExtensions) {
    ScopedFolder folder;
    std::vector<std::string> expected;
    std::set<FormatCode> codes;
    for (const FormatInfo& format : Formats()) {
        SCOPED_TRACE(std::string(format.word));
        EXPECT_TRUE(codes.insert(format.code).second) << "a code of two rows";
        EXPECT_FALSE(format.word.empty());
        EXPECT_FALSE(format.displayName.empty());
        EXPECT_FALSE(format.mimeTypes.empty());
        ASSERT_FALSE(format.sourceExtensions.empty());
        EXPECT_NE(ProbeOfFormat(format.code, folder / "missing").failure.code, ReasonCode::NoProbe);
        EXPECT_NE(FindSourceMaker(format.code), nullptr) << "no decoder";
        for (const SourceExtension& extension : format.sourceExtensions) {
            const auto kind = FindSourceKind(extension.extension);
            ASSERT_TRUE(kind);
            EXPECT_EQ(kind->format, &format) << extension.extension << " is another format's";
            EXPECT_FALSE(extension.kindName.empty());
            expected.push_back(folder.Write("a" + std::string(extension.extension), ""));
        }
    }
    // The folder search finds a file of every extension, and only those.
    std::vector<std::string> found;
    SearchFolder(found, folder.path());
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST(FormatCompleteness, SearchGroupsEachBelongToOneFormatAndLeaveNoGap) {
    std::vector<const FormatInfo*> owner(LastSearchGroup() + 1, nullptr);
    for (const FormatInfo& format : Formats()) {
        for (const SourceExtension& extension : format.sourceExtensions) {
            ASSERT_GE(extension.searchGroup, 0);
            const FormatInfo*& group = owner[extension.searchGroup];
            EXPECT_TRUE(group == nullptr || group == &format)
                << extension.extension << " shares a search group with another format";
            group = &format;
        }
    }
    for (std::size_t group = 0; group < owner.size(); ++group) {
        EXPECT_NE(owner[group], nullptr) << "search group " << group << " is empty";
    }
}

TEST(FormatCompleteness, EveryTargetHasItsExtensionWordSettingsSinkAndHelp) {
    const test::CommandResult help = RunCommand(ShellQuote(SONALTO_CLI) + " --help");
    std::size_t targets = 0;
    for (const FormatInfo& format : Formats()) {
        SCOPED_TRACE(std::string(format.word));
        const TargetSettings* settings = SettingsOfTarget(format.code);
        if (!format.target) {
            EXPECT_EQ(settings, nullptr);
            EXPECT_EQ(FindSinkOpener(format.code), nullptr);
            EXPECT_EQ(FindTargetByWord(format.word), nullptr);
            EXPECT_EQ(format.targetCarries, TagCarriage::None);
            continue;
        }
        ++targets;
        EXPECT_TRUE(format.targetExtension.starts_with('.'));
        EXPECT_EQ(TargetExtension(format.code), format.targetExtension);
        EXPECT_EQ(FindTargetByWord(format.word), &format);
        EXPECT_NE(FindSinkOpener(format.code), nullptr) << "no sink";
        // The PCM its encoder takes, which loudness is measured at.
        EXPECT_TRUE(EncoderPcmOf(format.code, AppSettings{}, AudioFormat{2, 44100, 16}))
            << "no encoder PCM";
        EXPECT_EQ(BatchProgressText(1, 2, format.code),
                  "Converting 1 of 2 file(s) to " + std::string(format.displayName) + "...");
        EXPECT_NE(help.out.find(std::string(format.word)), std::string::npos) << "not in --help";
        ASSERT_NE(settings, nullptr) << "no settings";
        for (const char* name :
             {settings->autoParam, settings->channels, settings->amplify, settings->level}) {
            EXPECT_TRUE(IsIntField(name)) << (name ? name : "(none)");
        }
        // An Opus target is always 48 kHz, so it has no sample rate of its own.
        for (const char* name :
             {settings->bitRate, settings->sampleRate, settings->bits, settings->qualityMode,
              settings->quality, settings->id3v2Version, settings->compression}) {
            if (name != nullptr) {
                EXPECT_TRUE(IsIntField(name)) << name;
            }
        }
        // A target written with tags has the settings that choose and hold them.
        const bool tagged = format.targetCarries != TagCarriage::None;
        EXPECT_EQ(settings->tagOption != nullptr, tagged);
        EXPECT_EQ(settings->tagOptionField != nullptr, tagged);
        EXPECT_EQ(settings->tag != nullptr, tagged);
        if (tagged) {
            EXPECT_TRUE(IsIntField(settings->tagOption));
        }
    }
    EXPECT_GT(targets, 0U);
    for (const TargetSettings& row : TargetSettingsRows()) {
        EXPECT_TRUE(IsTargetFormat(row.format)) << row.format << " has settings but is no target";
    }
}

// The help page names every target. (The shell completions are written from the command line's
// option table, whose targets are this table's; tests/cli/documentation_test.cpp checks them.)
TEST(FormatCompleteness, HelpPageNamesEveryTarget) {
    const std::string page = SourceFile("ui/help/command-line.html");
    EXPECT_NE(page.find("--to " + TargetWords("|")), std::string::npos) << "command-line.html";
}

// The member fields of a target's settings are the ones its stored names fill.
TEST(FormatCompleteness, TargetSettingFieldsMatchTheirStoredNames) {
    for (const TargetSettings& row : TargetSettingsRows()) {
        SCOPED_TRACE(row.format);
        const auto member = [](const char* name) {
            return std::get<int32_t AppSettings::*>(FindSettingRow(name)->member);
        };
        EXPECT_EQ(member(row.amplify), row.amplifyField);
        EXPECT_EQ(member(row.level), row.levelField);
        if (row.tagOption != nullptr) {
            EXPECT_EQ(member(row.tagOption), row.tagOptionField);
        }
    }
}

TEST(FormatCompleteness, DesktopEntryAndAppStreamDeclareEveryMimeTypeOfTheTable) {
    const std::string desktop = SourceFile("ui/sonaltix.desktop");
    std::smatch line;
    ASSERT_TRUE(std::regex_search(desktop, line, std::regex("\nMimeType=([^\n]*)\n")));
    std::set<std::string> declared;
    std::stringstream list(line[1].str());
    for (std::string type; std::getline(list, type, ';');) {
        if (!type.empty()) declared.insert(type);
    }
    EXPECT_EQ(declared, TableMimeTypes()) << "sonaltix.desktop's MimeType";

    const std::string metainfo = SourceFile("ui/com.example.sonalto.metainfo.xml");
    std::set<std::string> provided;
    const std::regex mediatype("<mediatype>([^<]*)</mediatype>");
    for (auto it = std::sregex_iterator(metainfo.begin(), metainfo.end(), mediatype);
         it != std::sregex_iterator(); ++it) {
        provided.insert((*it)[1].str());
    }
    EXPECT_EQ(provided, TableMimeTypes()) << "the AppStream file's mediatypes";
}

}  // namespace
}  // namespace sonalto
