#pragma once

#include <QCoreApplication>
#include <QRect>
#include <QString>
#include <array>
#include <optional>

#include "ui/window/commands.h"

namespace sonalto::ui {

// The main window is one fixed picture with every control at a fixed position on it, in logical
// pixels; a high-DPI screen scales the whole.
inline constexpr int kWindowWidth = 699;
inline constexpr int kWindowHeight = 538;
inline constexpr QRect kFileListRect{137, 63, 552, 465};
// The sidebar of the command buttons ends where the list's panel begins.
inline constexpr int kSidebarWidth = 128;

enum class ButtonId {
    AddFiles,
    AddFolder,
    RemoveAll,
    ConvertToMp3,
    ConvertToOgg,
    ConvertToWav,
    Options,
    HomePage,
    Help,
    Minimize,
    Close,
};

struct ButtonPlace {
    ButtonId id;
    const char* caption;  // with its mnemonic; empty for the caption buttons
    QRect rect;           // where it stands before its picture sizes it
    const char* toolTip;
    // The command a click delivers; none for the caption buttons, which act on the window.
    std::optional<CommandId> command = std::nullopt;
};

inline constexpr std::array<ButtonPlace, 11> kButtons = {{
    {ButtonId::AddFiles,
     QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "&Add Files"),
     {11, 72, 107, 27},
     QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "Add OGG/MP3/WAV files"),
     CommandId::AddFiles},
    {ButtonId::AddFolder,
     QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "Add &Folder"),
     {11, 112, 107, 27},
     QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "Add OGG/MP3/WAV files from a folder"),
     CommandId::AddFolder},
    {ButtonId::RemoveAll,
     QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "Remove A&ll"),
     {11, 154, 107, 27},
     QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "Remove all files from list"),
     CommandId::RemoveAll},
    {ButtonId::ConvertToMp3,
     QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "Convert to M&P3"),
     {11, 197, 107, 27},
     QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "Convert all files to MP3 format"),
     CommandId::ConvertAllToMp3},
    {ButtonId::ConvertToOgg,
     QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "Convert to O&GG"),
     {11, 239, 107, 27},
     QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "Convert all files to OGG format"),
     CommandId::ConvertAllToOgg},
    {ButtonId::ConvertToWav,
     QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "Convert to &WAV"),
     {11, 281, 107, 27},
     QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "Convert all files to WAV format"),
     CommandId::ConvertAllToWav},
    {ButtonId::Options,
     QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "&Options"),
     {11, 323, 107, 27},
     QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "Options"),
     CommandId::Options},
    {ButtonId::HomePage,
     "",
     {9, 507, 113, 20},
     QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "Visit Sonalto Homepage"),
     CommandId::HomePage},
    {ButtonId::Help, "", {624, 11, 21, 21}, QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "Help")},
    {ButtonId::Minimize,
     "",
     {647, 11, 21, 21},
     QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "Minimize")},
    {ButtonId::Close, "", {669, 11, 21, 21}, QT_TRANSLATE_NOOP("sonalto::ui::CMainDlg", "Close")},
}};

inline constexpr int kToolTipDelayMs = 300;

}  // namespace sonalto::ui
