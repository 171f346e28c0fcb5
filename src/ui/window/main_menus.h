#pragma once

#include <QMenu>
#include <QWidget>
#include <functional>

#include "ui/window/commands.h"

namespace sonalto::ui {

// The main window's two pop-up menus: the file list's context menu and the help menu, with their
// key hints, images and mnemonics, drawn flat in the product's colours. Both hold the submenus
// "Convert Selected To" and "Convert All Files To", one item per target of kConvertCommands.
// Before a menu shows, each item is enabled or greyed by the commands' rules on the list as it
// is then; a submenu is greyed when all its items are.
class MainMenus {
  public:
    MainMenus(QWidget* owner, std::function<ListState()> listState,
              std::function<void(CommandId)> execute);

    QMenu& context() { return *context_; }
    QMenu& help() { return *help_; }

    // The enable pass, run each time a menu is about to show.
    void UpdateEnabled(QMenu& menu);

  private:
    QMenu* Build(QWidget* owner, const struct MenuItem* items, std::size_t count);
    // A submenu of every target's command for the selected rows, or for all rows.
    void AddTargetMenu(QMenu& menu, const QString& title, bool selected);

    std::function<ListState()> listState_;
    std::function<void(CommandId)> execute_;
    QMenu* context_ = nullptr;
    QMenu* help_ = nullptr;
};

}  // namespace sonalto::ui
