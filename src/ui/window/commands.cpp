#include "ui/window/commands.h"

namespace sonalto::ui {

const ConvertCommands* FindConvertCommand(CommandId command) {
    for (const ConvertCommands& row : kConvertCommands) {
        if (command == row.all || command == row.selected) return &row;
    }
    return nullptr;
}

bool EnabledInMenu(CommandId command, const ListState& list) {
    const bool anySelected = list.selectedCount > 0;
    const bool oneSelected = list.selectedCount == 1;
    const bool oneConverted =
        oneSelected && list.firstSelected != nullptr && !list.firstSelected->targetPath.empty();
    switch (command) {
        case CommandId::Remove:
        case CommandId::ConvertSelectedToMp3:
        case CommandId::ConvertSelectedToWav:
            return anySelected;
        case CommandId::RemoveAll:
        case CommandId::ConvertAllToMp3:
        case CommandId::ConvertAllToOgg:
        case CommandId::ConvertAllToWav:
            return list.rowCount > 0;
        case CommandId::PlaySource:
        case CommandId::BrowseSourceFolder:
            return oneSelected;
        case CommandId::PlayDestination:
        case CommandId::BrowseDestinationFolder:
            return oneConverted;
        // "Convert to OGG" of the context menu has no rule of its own and stays enabled; an
        // empty selection gets its message when it is chosen.
        case CommandId::ConvertSelectedToOgg:
        case CommandId::AddFiles:
        case CommandId::AddFolder:
        case CommandId::Options:
        case CommandId::About:
        case CommandId::TellAFriend:
        case CommandId::FeedbackAndSupport:
        case CommandId::HomePage:
        case CommandId::CheckLatestVersion:
        case CommandId::HelpTopics:
            return true;
    }
    // The convert commands of the targets without a button of their own.
    if (const ConvertCommands* convert = FindConvertCommand(command)) {
        return command == convert->all ? list.rowCount > 0 : anySelected;
    }
    return false;
}

}  // namespace sonalto::ui
