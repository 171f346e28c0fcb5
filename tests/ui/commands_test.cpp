/*
 * Drives the main window's commands through its menus, buttons, keys and mouse, and checks the
 * results in the rows, in the message taken from the window, or in the addresses and paths the
 * fixture recorded. The first test instead calls the enable rules directly on hand-made list
 * states. AddRows and Select put a window into a state, Item and Submenu find menu entries, and
 * Texts flattens a menu for comparison. The menus refresh their items as they open, so the tests
 * open the context menu before they read enabled states and hide it before they change the rows.
 */
#include "ui/window/commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTimer>

#include "base/format_table.h"
#include "ui/desktop/help_window.h"
#include "ui/look/hover_button.h"
#include "ui/window/file_list_ctrl.h"
#include "ui/window/main_menus.h"
#include "window_test_support.h"

namespace sonalto::ui {
namespace {

using test::TakeMessage;
using test::WindowFixture;

// Rows without files behind them: the commands read the rows only.
void AddRows(CMainDlg& window, int count) {
    // The index makes the paths differ, which matters because InsertEntryRow refuses a path
    // already listed. AddRows(window, 2) lists song0 and song1; a second call with 2 while those
    // rows remain would add nothing.
    for (int i = 0; i < count; ++i) {
        FileEntry entry;
        entry.sourcePath = "/music/song" + std::to_string(i) + ".ogg";
        entry.format = FORMAT_OGG;
        entry.channels = 2;
        entry.sampleRate = 44100;
        window.model().InsertEntryRow(entry);
    }
}

// Replaces the selection with whole rows given by zero-based index; an empty list leaves nothing
// selected.
void Select(CMainDlg& window, std::initializer_list<int> rows) {
    QItemSelectionModel& selection = *window.fileList().selectionModel();
    // The Select flag below only adds to what is selected, so without this clearing the rows of an
    // earlier call would stay in the selection.
    selection.clearSelection();
    for (const int row : rows) {
        selection.select(window.model().index(row, 0),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// Flattens a menu into one string per entry. A separator becomes "-", so a comparison also checks
// where the groups are divided. The ampersands and tab-separated key names stay in the text, and a
// submenu appears by its title alone.
QStringList Texts(QMenu& menu) {
    QStringList texts;
    for (QAction* action : menu.actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

// Finds an item by the command number kept in its data, and returns null when there is none. Only
// the menu's own entries are searched: to find an item of a submenu, pass that submenu.
QAction* Item(QMenu& menu, CommandId command) {
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->data().toInt() == int(command)) return action;
    }
    return nullptr;
}

TEST(Commands, EnableRulesReadTheSelectionTheRowsAndTheFirstSelectedRowsTarget) {
    FileEntry converted;
    converted.targetPath = "/music/song.mp3";
    const FileEntry notConverted;  // never converted, or its last conversion failed
    // The fields are the number of rows, the number of selected rows and the first selected row's
    // entry, which is null while nothing is selected.
    const ListState emptyList{0, 0, nullptr};
    const ListState noneSelected{3, 0, nullptr};
    const ListState one{3, 1, &notConverted};
    const ListState oneConverted{3, 1, &converted};
    // The first row here does have a target, so a false in the last column for PlayDestination
    // comes from the count of two and not from a missing target.
    const ListState two{3, 2, &converted};

    // The five flags are the expected answers for the five states above, in the same order.
    struct Case {
        CommandId command;
        bool empty, none, single, singleConverted, pair;
    };
    // PlayDestination, for example, is true in the fourth column only: it needs exactly one
    // selected row, and that row must have a target. The commands for all rows turn true as soon
    // as the list has rows, whatever is selected. Converting the selection to OGG is true even for
    // an empty list, so that command must itself cope with having nothing to work on.
    const Case cases[] = {
        {CommandId::PlaySource, false, false, true, true, false},
        {CommandId::BrowseSourceFolder, false, false, true, true, false},
        {CommandId::PlayDestination, false, false, false, true, false},
        {CommandId::BrowseDestinationFolder, false, false, false, true, false},
        {CommandId::ConvertSelectedToMp3, false, false, true, true, true},
        {CommandId::ConvertSelectedToOgg, true, true, true, true, true},  // has no rule
        {CommandId::ConvertSelectedToWav, false, false, true, true, true},
        {CommandId::ConvertAllToMp3, false, true, true, true, true},
        {CommandId::ConvertAllToOgg, false, true, true, true, true},
        {CommandId::ConvertAllToWav, false, true, true, true, true},
        {kConvertCommands[3].all, false, true, true, true, true},  // FLAC, without a button
        {kConvertCommands[3].selected, false, false, true, true, true},
        {CommandId::AddFiles, true, true, true, true, true},
        {CommandId::AddFolder, true, true, true, true, true},
        {CommandId::Remove, false, false, true, true, true},
        {CommandId::RemoveAll, false, true, true, true, true},
        {CommandId::HelpTopics, true, true, true, true, true},
        {CommandId::About, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        // The five checks are the same lines for each command, so a failure needs the command's
        // number to show which table row it belongs to.
        SCOPED_TRACE(int(c.command));
        EXPECT_EQ(EnabledInMenu(c.command, emptyList), c.empty);
        EXPECT_EQ(EnabledInMenu(c.command, noneSelected), c.none);
        EXPECT_EQ(EnabledInMenu(c.command, one), c.single);
        EXPECT_EQ(EnabledInMenu(c.command, oneConverted), c.singleConverted);
        EXPECT_EQ(EnabledInMenu(c.command, two), c.pair);
    }
}

TEST(Commands, MenusHoldTheirItemsInOrderAndTheEnablePassRunsAsAMenuOpens) {
    WindowFixture f;
    CMainDlg& window = *f.window;
    // An ampersand marks the letter after it as the mnemonic, and the text after a tab is the
    // shortcut shown at the item's right, so both are part of what is compared.
    EXPECT_EQ(
        Texts(window.menus().context()),
        (QStringList{"&Play Source", "Browse &Source Folder", "-", "Play &Destination",
                     "Browse Destination &Folder", "-", "&Convert to MP3", "Convert &to OGG",
                     "Con&vert to WAV", "Convert All to &MP3", "Co&nvert All to OGG",
                     "Convert All to &WAV", "Convert S&elected To", "Convert All F&iles To", "-",
                     "&Add Files...\tCtrl+O", "Add F&older", "&Remove\tDel", "Remove Al&l"}));
    EXPECT_EQ(Texts(window.menus().help()),
              (QStringList{"Convert S&elected To", "Convert All F&iles To", "-", "&Help Topics\tF1",
                           "-", "&Tell A Friend", "&Feedback and Support", "Home&page",
                           "&Check Latest Version", "-", "&About..."}));
    EXPECT_FALSE(Item(window.menus().context(), CommandId::AddFiles)->icon().isNull());
    EXPECT_TRUE(Item(window.menus().context(), CommandId::AddFolder)->icon().isNull());

    AddRows(window, 2);
    window.model().SetTargetPath(1, "/music/song1.mp3");
    Select(window, {1});
    // This call returns while the menu is still open, which lets the test look at the items at
    // once. The position is global, hence the mapping from window coordinates.
    window.ShowContextMenu(window.mapToGlobal(QPoint(300, 200)));
    QMenu& menu = window.menus().context();
    ASSERT_TRUE(menu.isVisible());
    EXPECT_TRUE(Item(menu, CommandId::PlayDestination)->isEnabled());

    // The rules are read again the next time the menu opens.
    menu.hide();
    // An empty target path counts as no target, so the same selected row now loses Play
    // Destination.
    window.model().SetTargetPath(1, "");
    window.ShowContextMenu(window.mapToGlobal(QPoint(300, 200)));
    EXPECT_FALSE(Item(menu, CommandId::PlayDestination)->isEnabled());
    menu.hide();
    // The two rows stay in the list, so what changes in the next opening is down to the selection
    // alone.
    Select(window, {});
    window.ShowContextMenu(window.mapToGlobal(QPoint(300, 200)));
    EXPECT_FALSE(Item(menu, CommandId::Remove)->isEnabled());
    // The item has to stay enabled for the last step of this test: a disabled QAction ignores
    // trigger(), and the message would never appear.
    EXPECT_TRUE(Item(menu, CommandId::ConvertSelectedToOgg)->isEnabled());
    menu.hide();

    // Convert to OGG with nothing selected says so.
    Item(menu, CommandId::ConvertSelectedToOgg)->trigger();
    EXPECT_EQ(TakeMessage(window), "You should select a file at least.");
}

// The submenu behind an item of a menu, by its text.
QMenu* Submenu(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        // The text must match with its ampersand, and an ordinary item with the same text is
        // passed over because it has no menu.
        if (action->menu() != nullptr && action->text() == text) return action->menu();
    }
    return nullptr;
}

TEST(Commands, BothMenusReachEveryTargetForTheSelectionAndForAllRows) {
    WindowFixture f;
    CMainDlg& window = *f.window;
    // Index 3 stands for FLAC in this test and in the rules table above. If the table is
    // reordered, this stops the test here instead of letting the later checks run on another
    // format.
    ASSERT_EQ(kConvertCommands[3].format, FORMAT_FLAC);
    // Two menus with two submenus each make four passes, and each pass must find the full set of
    // targets.
    for (QMenu* menu : {&window.menus().context(), &window.menus().help()}) {
        for (const bool selected : {true, false}) {
            QMenu* targets =
                Submenu(*menu, selected ? "Convert S&elected To" : "Convert All F&iles To");
            ASSERT_NE(targets, nullptr);
            // One item per target, in the table's order, each with a mnemonic of its own.
            QStringList expected;
            for (const ConvertCommands& convert : kConvertCommands) {
                const std::string_view name = FindFormat(convert.format)->displayName;
                // A string_view need not end in a null character, so the length is passed with the
                // pointer.
                expected << QString::fromUtf8(name.data(), qsizetype(name.size()));
                // The same table row carries two commands, one for the selection and one for all
                // rows; looking up the wrong one would return null.
                const QAction* item = Item(*targets, selected ? convert.selected : convert.all);
                ASSERT_NE(item, nullptr) << name;
            }
            QStringList texts = Texts(*targets);
            // The expected list is built from the table, so it would follow any change there;
            // these four literal texts also fix the first entries and their mnemonics.
            EXPECT_EQ(texts.mid(0, 4), (QStringList{"&MP3", "&OGG", "&WAV", "&FLAC"}));
            // Collects the mnemonic letters met so far, in lower case because Qt matches mnemonics
            // without regard to case. The first four texts give "mowf", and a fifth item using one
            // of those letters would fail.
            QString mnemonics;
            for (QString& text : texts) {
                const qsizetype mark = text.indexOf('&');
                // Without a mark, indexOf gives -1 and the code below would take the first letter
                // as the mnemonic, so the test stops here.
                ASSERT_GE(mark, 0) << text.toStdString();
                EXPECT_FALSE(mnemonics.contains(text[mark + 1].toLower())) << text.toStdString();
                mnemonics += text[mark + 1].toLower();
                // The loop variable is a reference, so this strips the mark inside texts itself:
                // "&MP3" becomes "MP3" and can be compared with the plain display names
                // afterwards.
                text.remove(mark, 1);
            }
            EXPECT_EQ(texts, expected);
        }
    }

    // The items follow their commands' rules; a submenu is greyed when all its items are.
    QMenu& context = window.menus().context();
    // Both references are used across all the openings below, so opening a menu must update these
    // same submenus and not build new ones.
    QMenu& selectedTargets = *Submenu(context, "Convert S&elected To");
    QMenu& allTargets = *Submenu(context, "Convert All F&iles To");
    window.ShowContextMenu(window.mapToGlobal(QPoint(300, 200)));
    ASSERT_TRUE(context.isVisible());
    // The list is still empty, so each command for all rows is off and the submenu's own entry is
    // greyed with them. The submenu for the selection is not checked here, as its OGG item has no
    // rule that could turn it off.
    EXPECT_FALSE(allTargets.menuAction()->isEnabled());
    context.hide();
    AddRows(window, 2);
    // Makes sure that the next checks see rows without a selection, the state in which the two
    // submenus differ.
    Select(window, {});
    window.ShowContextMenu(window.mapToGlobal(QPoint(300, 200)));
    EXPECT_TRUE(allTargets.menuAction()->isEnabled());
    EXPECT_TRUE(Item(allTargets, kConvertCommands[3].all)->isEnabled());
    EXPECT_FALSE(Item(selectedTargets, kConvertCommands[3].selected)->isEnabled());
    // Like its item in the menu itself, OGG for the selection has no rule.
    EXPECT_TRUE(Item(selectedTargets, CommandId::ConvertSelectedToOgg)->isEnabled());
    context.hide();
    Select(window, {1});
    window.ShowContextMenu(window.mapToGlobal(QPoint(300, 200)));
    EXPECT_TRUE(Item(selectedTargets, kConvertCommands[3].selected)->isEnabled());
    context.hide();
}

TEST(Commands, RemoveAndRemoveAllWithTheirMessages) {
    WindowFixture f;
    CMainDlg& window = *f.window;
    // Called directly because the menu item is greyed for an empty list; the command has to answer
    // for itself.
    window.ExecuteCommand(CommandId::RemoveAll);
    EXPECT_EQ(TakeMessage(window), "There aren't files in list.");

    AddRows(window, 4);
    // The Delete key with nothing selected gives the message the greyed menu item would not.
    window.fileList().setFocus();
    QTest::keyClick(&window.fileList(), Qt::Key_Delete);
    EXPECT_EQ(TakeMessage(window), "You should select a file at least.");
    EXPECT_EQ(window.model().rowCount(), 4);

    // Two rows that are not neighbours show whether the removal copes with shifting indexes.
    // Taking out row 1 first moves song3 from index 3 to 2, so a removal that kept using the old
    // index would miss it. Only song0 and song2 may remain.
    Select(window, {1, 3});
    QTest::keyClick(&window.fileList(), Qt::Key_Delete);
    // Stops the test on a wrong count, since the next lines read entries 0 and 1.
    ASSERT_EQ(window.model().rowCount(), 2);
    EXPECT_EQ(window.model().list().entry(0).sourcePath, "/music/song0.ogg");
    EXPECT_EQ(window.model().list().entry(1).sourcePath, "/music/song2.ogg");

    window.button(ButtonId::RemoveAll).click();
    EXPECT_EQ(window.model().rowCount(), 0);
    // With rows to remove there is no message, unlike the call on the empty list at the start.
    EXPECT_EQ(TakeMessage(window), "");
}

TEST(Commands, PlayAndBrowseAskTheDesktopForTheFirstSelectedRowsFiles) {
    WindowFixture f;
    CMainDlg& window = *f.window;
    AddRows(window, 2);
    // The target lies in another folder and has another extension than the source, so a command
    // that took the wrong path of the row would show in the lists below.
    window.model().SetTargetPath(1, "/out/song1.mp3");
    Select(window, {1});

    window.ExecuteCommand(CommandId::PlaySource);
    window.ExecuteCommand(CommandId::PlayDestination);
    window.ExecuteCommand(CommandId::BrowseSourceFolder);
    window.ExecuteCommand(CommandId::BrowseDestinationFolder);
    // Playing goes to openedUrls and browsing to shownFiles. Both receive the file's full path, in
    // the order of the calls, so browsing passes the file and not its folder.
    EXPECT_EQ(f.openedUrls, (std::vector<QString>{"/music/song1.ogg", "/out/song1.mp3"}));
    EXPECT_EQ(f.shownFiles, (std::vector<QString>{"/music/song1.ogg", "/out/song1.mp3"}));

    // A row without a target: Browse Destination Folder does nothing.
    Select(window, {0});
    // Called directly, since the rules grey this item for a row without a target. The count of 2
    // below is what the earlier calls left.
    window.ExecuteCommand(CommandId::BrowseDestinationFolder);
    EXPECT_EQ(f.shownFiles.size(), 2u);

    // A double-click on a row plays it.
    f.openedUrls.clear();
    const QRect row = window.fileList().visualRect(window.model().index(0, 0));
    // The single click comes first because a Qt item view takes a double-click on an index that
    // was not pressed before as a mere press. visualRect is in viewport coordinates, so the events
    // go to the viewport. The path must appear once: the single click plays nothing.
    QTest::mouseClick(window.fileList().viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(window.fileList().viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(f.openedUrls, (std::vector<QString>{"/music/song0.ogg"}));
}

TEST(Commands, WebCommandsOpenTheProductsAddresses) {
    WindowFixture f;
    CMainDlg& window = *f.window;
    // The order of these commands is the order of the addresses expected below.
    for (const CommandId command : {CommandId::TellAFriend, CommandId::FeedbackAndSupport,
                                    CommandId::HomePage, CommandId::CheckLatestVersion}) {
        Item(window.menus().help(), command)->trigger();
    }
    // The button gives the same address as the menu command, which is why the home page appears
    // twice in the expected list.
    window.button(ButtonId::HomePage).click();
    // The subject and body are percent-encoded, a space as %20 for instance, so the one bare
    // ampersand separates the two fields.
    const QString tellAFriend =
        "mailto:?subject=Sonalto%20-%20very%20COOL%20application!!!"
        "&body=Download%20from%20https:%2F%2Fsonalto.example.com%2F";
    EXPECT_EQ(f.openedUrls,
              (std::vector<QString>{
                  tellAFriend, "mailto:support@sonalto.example.com", "https://sonalto.example.com/",
                  "https://sonalto.example.com/checkforupdates/?ver=2.0&build=512",
                  "https://sonalto.example.com/"}));
}

TEST(Commands, AddFilesFromCtrlOAndTheContextMenu) {
    WindowFixture f;
    CMainDlg& window = *f.window;
    int asked = 0;
    // Takes the place of the file dialog, which would wait for a user. It counts the requests and
    // returns no files, the same answer as a cancelled choice, so the list stays empty.
    window.shell().chooseFiles = [&](QWidget*, const QString&, const QString&) {
        ++asked;
        return QStringList();
    };
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    Item(window.menus().context(), CommandId::AddFiles)->trigger();
    // One request from the shortcut and one from the menu item.
    EXPECT_EQ(asked, 2);
}

TEST(Commands, TheOptionsButtonOpensTheOptionsSheet) {
    WindowFixture f;
    CMainDlg& window = *f.window;
    QString shown;
    // The click below does not return until the modal sheet is closed, so the code that closes it
    // has to be queued first; it then runs in the sheet's own event loop.
    QTimer::singleShot(0, [&] {
        QWidget* sheet = QApplication::activeModalWidget();
        // If no sheet is open, shown stays empty and the comparison at the end fails, where
        // reading the title would crash.
        if (sheet == nullptr) return;
        shown = sheet->windowTitle();
        static_cast<QDialog*>(sheet)->reject();
    });
    window.button(ButtonId::Options).click();
    EXPECT_EQ(shown, "Options");
}

TEST(Commands, ContextMenuOpensOnTheListOnlyAtThePointerOrFromTheKeyboardAtItsCentre) {
    WindowFixture f;
    CMainDlg& window = *f.window;
    QMenu& menu = window.menus().context();
    QWidget* viewport = window.fileList().viewport();

    const QPoint pointer = viewport->mapToGlobal(QPoint(40, 30));
    // The event carries the point twice, in viewport and in global coordinates; the menu must open
    // at the global one.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(40, 30), pointer);
    QApplication::sendEvent(viewport, &click);
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), pointer);
    menu.hide();

    // A keyboard request has no useful pointer position, so the menu goes to the middle of the
    // list. With right and bottom edges at 137 + 552 = 689 and 63 + 465 = 528, the centre is 413,
    // 295 in the window, the half pixel being dropped.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
    QApplication::sendEvent(&window.fileList(), &key);
    ASSERT_TRUE(menu.isVisible());
    // The list's rectangle is 137,63 552 x 465 in the window.
    EXPECT_EQ(menu.pos(), window.mapToGlobal(QPoint((137 + 689) / 2, (63 + 528) / 2)));
    menu.hide();

    window.fileList().setFocus();
    // Here the test sends no context menu event: the key press itself must lead to the menu.
    QTest::keyClick(&window.fileList(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();

    // Elsewhere in the window: no menu.
    QContextMenuEvent background(QContextMenuEvent::Mouse, QPoint(60, 420),
                                 window.mapToGlobal(QPoint(60, 420)));
    // The point's x of 60 is left of the list's edge at 137, so the event concerns the window and
    // not the list.
    QApplication::sendEvent(&window, &background);
    EXPECT_FALSE(menu.isVisible());
}

TEST(Commands, HelpButtonShowsTheHelpMenuBelowIt) {
    WindowFixture f;
    CMainDlg& window = *f.window;
    CHoverButton& help = window.button(ButtonId::Help);
    help.click();
    QMenu& menu = window.menus().help();
    ASSERT_TRUE(menu.isVisible());
    // The list of rows inside the button ends at height - 1, so y = height is the first line below
    // it and the menu touches the button without covering it.
    const QPoint corner = help.mapToGlobal(QPoint(0, help.height()));
    EXPECT_EQ(window.HelpMenuPosition(), corner);
    // Only y is compared for the open menu. Qt shifts a popup that would cross the screen's edge,
    // so its x may differ from the corner.
    EXPECT_EQ(menu.pos().y(), corner.y());
    menu.hide();
}

TEST(Commands, HelpTopicsF1AndTheFirstStartOpenOneHelpWindow) {
    WindowFixture f;
    CMainDlg& window = *f.window;
    // Shift+F1 must not count as F1. The null pointer also shows that the fixture's window did not
    // open the help when it started.
    QTest::keyClick(&window, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(window.helpWindow(), nullptr);

    QTest::keyClick(&window, Qt::Key_F1);
    HelpWindow* help = window.helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowTitle(), "Sonalto Help");
    EXPECT_TRUE(help->isMaximized());
    EXPECT_TRUE(help->browser().source().toLocalFile().endsWith("/index.html"));
    // Checks that the page was really loaded: a source address alone would be set even if the
    // browser had nothing to show.
    EXPECT_FALSE(help->browser().toPlainText().isEmpty());

    // A second request brings the same window back.
    help->showMinimized();
    Item(window.menus().help(), CommandId::HelpTopics)->trigger();
    EXPECT_EQ(window.helpWindow(), help);
    EXPECT_FALSE(help->isMinimized());
    // Counts the children as well as comparing the pointer, so a second window created beside the
    // first would be noticed.
    EXPECT_EQ(window.findChildren<HelpWindow*>().size(), 1);

    // The help closes with the window.
    QPointer<HelpWindow> watched = help;
    // Destroying the main window must destroy the help with it, which the QPointer reports by
    // turning null. After this line window and help refer to destroyed objects and must not be
    // used.
    f.window.reset();
    EXPECT_TRUE(watched.isNull());
}

TEST(HelpWindow, ButtonsGoThroughThePagesCtrlFFindsAndEscCloses) {
    const QString folder = QStringLiteral(SONALTO_HELP_FOLDER);
    // Held by a QPointer because closing the window may delete it; a plain pointer could not be
    // tested afterwards.
    QPointer<HelpWindow> help = new HelpWindow(folder);
    help->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    const auto page = [&] { return help->browser().source().fileName(); };
    EXPECT_FALSE(help->backButton().isEnabled());
    // The folder and the page name are simply joined, so the folder has to end with a slash.
    help->browser().setSource(QUrl::fromLocalFile(folder + "options.html"));
    ASSERT_TRUE(help->backButton().isEnabled());
    help->backButton().click();
    EXPECT_EQ(page(), "index.html");
    ASSERT_TRUE(help->forwardButton().isEnabled());
    help->forwardButton().click();
    EXPECT_EQ(page(), "options.html");
    // Home goes to the index page from options.html, the page that Forward had just restored.
    help->homeButton().click();
    EXPECT_EQ(page(), "index.html");
    help->browser().setSource(QUrl::fromLocalFile(folder + "options.html"));

    help->activateWindow();
    // A widget has the focus only inside the active window, so without this wait the check after
    // Ctrl+F could fail by timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    QTest::keyClick(&help->browser(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(help->findField().hasFocus());
    // No Return is sent yet, so the selection checked next shows that the search runs while the
    // words are typed.
    QTest::keyClicks(&help->findField(), "output folder");
    EXPECT_EQ(help->browser().textCursor().selectedText().toLower(), "output folder");
    // The end of the first match. Return must move on to a later one, so the page needs the words
    // at least twice.
    const int first = help->browser().textCursor().position();
    QTest::keyClick(&help->findField(), Qt::Key_Return);
    EXPECT_GT(help->browser().textCursor().position(), first);
    help->findField().setText("no such words here");
    EXPECT_FALSE(help->FindInPage());
    // A failed search leaves the previous match selected.
    EXPECT_EQ(help->browser().textCursor().selectedText().toLower(), "output folder");

    QTest::keyClick(&help->browser(), Qt::Key_Escape);
    QApplication::processEvents();
    QTest::qWait(0);
    // Both outcomes are accepted, a window deleted by closing and one merely hidden. In the second
    // case the delete below frees it; in the first it gets null and does nothing.
    EXPECT_TRUE(help.isNull() || !help->isVisible());
    delete help.data();
}

TEST(Commands, TheUsersFirstStartOpensTheHelpOnce) {
    QTemporaryDir folder;
    const std::string store = folder.filePath("settings.conf").toStdString();
    // Both rounds use the same settings path, and the window of the first is destroyed before the
    // second begins. The first must therefore leave behind that the help was shown; with the
    // rounds exchanged the test would fail.
    for (const bool expected : {true, false}) {
        CMainDlg window{AppSettings(store)};
        window.SetHelpFolder(QStringLiteral(SONALTO_HELP_FOLDER));
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(window.helpWindow() != nullptr, expected);
    }
}

}  // namespace
}  // namespace sonalto::ui
