#pragma once

#include <QWidget>
#include <optional>

#include "convert/batch.h"
#include "settings/app_settings.h"
#include "ui/desktop/desktop_shell.h"

namespace sonalto::ui {

// The options command: shows the options sheet over `owner` with a copy of `settings`; on OK
// writes the pages back into `settings` and saves the options group. Either way the sheet opens
// next time on the page it closed on. Returns whether the user pressed OK. `nameSample`, a file
// of the list, shows what the name pattern makes of it.
bool RunOptionsCommand(QWidget* owner, AppSettings& settings, const DesktopShell& shell,
                       std::optional<BatchFile> nameSample = {});

}  // namespace sonalto::ui
