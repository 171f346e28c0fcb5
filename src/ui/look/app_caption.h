#pragma once

namespace sonalto::ui {

// The caption of the main window and of every message box the program shows.
inline constexpr char kAppCaption[] = "Sonalto";

}  // namespace sonalto::ui
