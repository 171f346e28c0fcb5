#pragma once

#include "filelist/file_entry.h"

namespace sonalto::ui {

// The window's commands, by the numbers its menus, buttons and keys deliver.
enum class CommandId : int {
    ConvertAllToMp3 = 1001,
    ConvertAllToWav = 1002,
    ConvertAllToOgg = 1004,
    Options = 1017,
    About = 1020,
    AddFolder = 1033,
    AddFiles = 1070,
    RemoveAll = 1071,
    ConvertSelectedToOgg = 32771,
    Remove = 32772,
    PlaySource = 32775,
    ConvertSelectedToMp3 = 32776,
    BrowseSourceFolder = 32777,
    ConvertSelectedToWav = 32779,
    BrowseDestinationFolder = 32780,
    PlayDestination = 32781,
    TellAFriend = 32782,
    FeedbackAndSupport = 32783,
    HomePage = 32784,
    CheckLatestVersion = 32785,
    HelpTopics = 57670,
};

// The two convert commands of each target format: every row, and the selected rows. The three
// targets with buttons have named commands and items of their own; every target, these and any
// other, is an item of the two "Convert ... To" submenus, which follow this table. A further
// target is one row here, with the next free numbers.
struct ConvertCommands {
    FormatCode format;
    CommandId all;
    CommandId selected;
};
inline constexpr ConvertCommands kConvertCommands[] = {
    {FORMAT_MP3, CommandId::ConvertAllToMp3, CommandId::ConvertSelectedToMp3},
    {FORMAT_OGG, CommandId::ConvertAllToOgg, CommandId::ConvertSelectedToOgg},
    {FORMAT_WAV, CommandId::ConvertAllToWav, CommandId::ConvertSelectedToWav},
    {FORMAT_FLAC, CommandId{1005}, CommandId{32786}},
    {FORMAT_OPUS, CommandId{1006}, CommandId{32787}},
};

// The row of a convert command; null for any other command.
const ConvertCommands* FindConvertCommand(CommandId command);

// What the menus' enable rules read of the list.
struct ListState {
    int rowCount = 0;
    int selectedCount = 0;
    const FileEntry* firstSelected = nullptr;  // the first selected row, from the top
};

// Whether a menu shows the command enabled. Buttons and keys are never disabled by it.
bool EnabledInMenu(CommandId command, const ListState& list);

}  // namespace sonalto::ui
