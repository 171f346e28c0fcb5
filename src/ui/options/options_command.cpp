/*
 * Runs the options sheet modally and, on OK, copies its pages into the settings before saving
 * them.
 */
#include "ui/options/options_command.h"

#include "ui/options/opt_sheet.h"

namespace sonalto::ui {

bool RunOptionsCommand(QWidget* owner, AppSettings& settings, const DesktopShell& shell,
                       std::optional<BatchFile> nameSample) {
    COptSheet sheet(settings, shell, owner, std::move(nameSample));
    const bool accepted = sheet.exec() == QDialog::Accepted;
    // Set even after Cancel, though the save below runs only on OK.
    settings.LastOptionsPage = sheet.activePage();
    if (accepted) {
        sheet.CopyOut(settings);
        settings.Save(AppSettings::kSaveOptions);
    }
    return accepted;
}

}  // namespace sonalto::ui
