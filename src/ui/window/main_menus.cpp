#include "ui/window/main_menus.h"

#include <QAction>
#include <QPixmap>
#include <algorithm>
#include <array>

#include "base/format_table.h"
#include "ui/look/artwork.h"
#include "ui/look/palette.h"
#include "ui/look/ui_fonts.h"

namespace sonalto::ui {

// An item of a menu: a command with its text (a tab before the key hint) and its picture in the
// menu strip, a separator, or a submenu of every target's convert command.
struct MenuItem {
    int command;  // 0: a separator; kSelectedTargets, kAllTargets: a submenu
    const char* text;
    int image;  // the 16 x 15 picture's place in the strip; -1: none
};

namespace {

// The submenus that list every target of kConvertCommands, for the selected rows or all rows.
constexpr int kSelectedTargets = -1;
constexpr int kAllTargets = -2;

constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;

constexpr auto kContextItems = std::to_array<MenuItem>({
    {int(CommandId::PlaySource), QT_TRANSLATE_NOOP("QObject", "&Play Source"), 2},
    {int(CommandId::BrowseSourceFolder), QT_TRANSLATE_NOOP("QObject", "Browse &Source Folder"), -1},
    {0, nullptr, -1},
    {int(CommandId::PlayDestination), QT_TRANSLATE_NOOP("QObject", "Play &Destination"), 3},
    {int(CommandId::BrowseDestinationFolder),
     QT_TRANSLATE_NOOP("QObject", "Browse Destination &Folder"), -1},
    {0, nullptr, -1},
    {int(CommandId::ConvertSelectedToMp3), QT_TRANSLATE_NOOP("QObject", "&Convert to MP3"), -1},
    {int(CommandId::ConvertSelectedToOgg), QT_TRANSLATE_NOOP("QObject", "Convert &to OGG"), -1},
    {int(CommandId::ConvertSelectedToWav), QT_TRANSLATE_NOOP("QObject", "Con&vert to WAV"), -1},
    {int(CommandId::ConvertAllToMp3), QT_TRANSLATE_NOOP("QObject", "Convert All to &MP3"), -1},
    {int(CommandId::ConvertAllToOgg), QT_TRANSLATE_NOOP("QObject", "Co&nvert All to OGG"), -1},
    {int(CommandId::ConvertAllToWav), QT_TRANSLATE_NOOP("QObject", "Convert All to &WAV"), -1},
    {kSelectedTargets, QT_TRANSLATE_NOOP("QObject", "Convert S&elected To"), -1},
    {kAllTargets, QT_TRANSLATE_NOOP("QObject", "Convert All F&iles To"), -1},
    {0, nullptr, -1},
    {int(CommandId::AddFiles), QT_TRANSLATE_NOOP("QObject", "&Add Files...\tCtrl+O"), 0},
    {int(CommandId::AddFolder), QT_TRANSLATE_NOOP("QObject", "Add F&older"), -1},
    {int(CommandId::Remove), QT_TRANSLATE_NOOP("QObject", "&Remove\tDel"), 1},
    {int(CommandId::RemoveAll), QT_TRANSLATE_NOOP("QObject", "Remove Al&l"), -1},
});

// The window's own menu also reaches every target: the list's menu needs the list.
constexpr auto kHelpItems = std::to_array<MenuItem>({
    {kSelectedTargets, QT_TRANSLATE_NOOP("QObject", "Convert S&elected To"), -1},
    {kAllTargets, QT_TRANSLATE_NOOP("QObject", "Convert All F&iles To"), -1},
    {0, nullptr, -1},
    {int(CommandId::HelpTopics), QT_TRANSLATE_NOOP("QObject", "&Help Topics\tF1"), 4},
    {0, nullptr, -1},
    {int(CommandId::TellAFriend), QT_TRANSLATE_NOOP("QObject", "&Tell A Friend"), 6},
    {int(CommandId::FeedbackAndSupport), QT_TRANSLATE_NOOP("QObject", "&Feedback and Support"), 7},
    {int(CommandId::HomePage), QT_TRANSLATE_NOOP("QObject", "Home&page"), 5},
    {int(CommandId::CheckLatestVersion), QT_TRANSLATE_NOOP("QObject", "&Check Latest Version"), 8},
    {0, nullptr, -1},
    {int(CommandId::About), QT_TRANSLATE_NOOP("QObject", "&About..."), 9},
});

// Flat menus in the window's colours: a white face with a thin slate edge, an amber band under
// the item the mouse is on, a grey text for what cannot be chosen now.
constexpr char kMenuStyle[] =
    "QMenu { background: {kWhite}; border: 1px solid {kMenuEdge}; padding: 3px 1px; }"
    "QMenu::item { color: {kNavy}; padding: 4px 22px 4px 30px; border: 1px solid transparent; }"
    "QMenu::item:selected { background: {kHoverFill}; border-color: {kHoverEdge}; }"
    "QMenu::item:disabled { color: {kDisabledText}; }"
    "QMenu::item:disabled:selected { background: {kDisabledHover}; border-color: {kSeparator}; }"
    "QMenu::icon { padding-left: 8px; }"
    "QMenu::separator { height: 1px; background: {kSeparator}; margin: 3px 6px 3px 30px; }";

// A target's item: its name, with the first letter no earlier item of the submenu has as its
// mnemonic ("&MP3", "&OGG", "&WAV", "&FLAC", "O&pus").
QString TargetItemText(std::string_view name, QString& taken) {
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar letter = text[i].toLower();
        if (!letter.isLetterOrNumber() || taken.contains(letter)) continue;
        taken += letter;
        return text.left(i) + QLatin1Char('&') + text.mid(i);
    }
    return text;
}

}  // namespace

MainMenus::MainMenus(QWidget* owner, std::function<ListState()> listState,
                     std::function<void(CommandId)> execute)
    : listState_(std::move(listState)), execute_(std::move(execute)) {
    // Neither callback runs during building. The menus reach them later through this object, which
    // must therefore stay at its address while a menu can still fire.
    context_ = Build(owner, kContextItems.data(), kContextItems.size());
    help_ = Build(owner, kHelpItems.data(), kHelpItems.size());
}

QMenu* MainMenus::Build(QWidget* owner, const MenuItem* items, std::size_t count) {
    auto* menu = new QMenu(owner);
    menu->setFont(WindowFont());
    menu->setStyleSheet(PaletteStyleSheet(kMenuStyle));
    menu->setSeparatorsCollapsible(false);

    const qreal ratio = owner->devicePixelRatioF();
    const QPixmap strip = Artwork::Render(QStringLiteral("menu-strip"), ratio);
    for (std::size_t i = 0; i < count; ++i) {
        const MenuItem& item = items[i];
        if (item.command == 0) {
            menu->addSeparator();
            continue;
        }
        if (item.command == kSelectedTargets || item.command == kAllTargets) {
            AddTargetMenu(*menu, QObject::tr(item.text), item.command == kSelectedTargets);
            continue;
        }
        QAction* action = menu->addAction(QObject::tr(item.text));
        action->setData(item.command);
        if (item.image >= 0 && !strip.isNull()) {
            const QRect piece(QPointF(item.image * kImageWidth * ratio, 0).toPoint(),
                              QSizeF(kImageWidth * ratio, kImageHeight * ratio).toSize());
            QPixmap image = strip.copy(piece);
            image.setDevicePixelRatio(ratio);
            action->setIcon(QIcon(image));
        }
        const auto command = static_cast<CommandId>(item.command);
        QObject::connect(action, &QAction::triggered, menu, [this, command] { execute_(command); });
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { UpdateEnabled(*menu); });
    return menu;
}

void MainMenus::AddTargetMenu(QMenu& menu, const QString& title, bool selected) {
    QMenu* targets = menu.addMenu(title);
    targets->setFont(menu.font());
    targets->setStyleSheet(menu.styleSheet());
    QString taken;
    for (const ConvertCommands& convert : kConvertCommands) {
        const FormatInfo* format = FindFormat(convert.format);
        if (format == nullptr) continue;
        const CommandId command = selected ? convert.selected : convert.all;
        QAction* action = targets->addAction(TargetItemText(format->displayName, taken));
        action->setData(int(command));
        QObject::connect(action, &QAction::triggered, targets,
                         [this, command] { execute_(command); });
    }
}

void MainMenus::UpdateEnabled(QMenu& menu) {
    const ListState list = listState_();
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        if (QMenu* targets = action->menu()) {
            // A submenu is open to choose from when any of its items is.
            UpdateEnabled(*targets);
            const QList<QAction*> items = targets->actions();
            action->setEnabled(std::any_of(items.begin(), items.end(),
                                           [](const QAction* item) { return item->isEnabled(); }));
            continue;
        }
        action->setEnabled(EnabledInMenu(static_cast<CommandId>(action->data().toInt()), list));
    }
}

}  // namespace sonalto::ui
