/*
 * Fixes the main window's look and basic behaviour: its size, the places and texts of its buttons,
 * the list's columns and sorting, the keys that must not close it, and how a picture button reacts
 * and sizes itself. These tests take their window from WindowFixture. The last one builds its own,
 * because it needs a settings path that is not a regular file. Places are literal window pixels,
 * so a change to the layout has to be made here too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>

#include "ui/look/hover_button.h"
#include "ui/window/file_list_ctrl.h"
#include "window_test_support.h"

namespace sonalto::ui {
namespace {

using test::WindowFixture;

TEST(MainWindow, FixedFramelessWindowWithEveryControlAtItsPlace) {
    WindowFixture f;
    CMainDlg& window = *f.window;
    EXPECT_EQ(window.size(), QSize(699, 538));
    // Equal limits are what keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.windowTitle(), "Sonalto");
    EXPECT_FALSE(window.windowIcon().isNull());
    // The list ends at 137 + 552 = 689 and 63 + 465 = 528, which leaves 10 pixels to the right and
    // below in the 699 x 538 window.
    EXPECT_EQ(window.fileList().geometry(), QRect(137, 63, 552, 465));

    struct Expected {
        ButtonId id;
        QRect rect;
        const char* text;
        const char* toolTip;
    };
    // The seven marked letters A, F, L, P, G, W and O all differ. Two buttons sharing one would
    // make that Alt shortcut ambiguous, so a new text needs a free letter.
    const Expected buttons[] = {
        // 106 x 26 pictures with the pressed offset make 107 x 27 buttons.
        {ButtonId::AddFiles, {11, 72, 107, 27}, "&Add Files", "Add OGG/MP3/WAV files"},
        {ButtonId::AddFolder,
         {11, 112, 107, 27},
         "Add &Folder",
         "Add OGG/MP3/WAV files from a folder"},
        {ButtonId::RemoveAll, {11, 154, 107, 27}, "Remove A&ll", "Remove all files from list"},
        {ButtonId::ConvertToMp3,
         {11, 197, 107, 27},
         "Convert to M&P3",
         "Convert all files to MP3 format"},
        {ButtonId::ConvertToOgg,
         {11, 239, 107, 27},
         "Convert to O&GG",
         "Convert all files to OGG format"},
        {ButtonId::ConvertToWav,
         {11, 281, 107, 27},
         "Convert to &WAV",
         "Convert all files to WAV format"},
        {ButtonId::Options, {11, 323, 107, 27}, "&Options", "Options"},
        {ButtonId::HomePage, {9, 507, 113, 20}, "sonalto.example.com", "Visit Sonalto Homepage"},
        {ButtonId::Help, {624, 11, 21, 21}, "", "Help"},
        {ButtonId::Minimize, {647, 11, 21, 21}, "", "Minimize"},
        {ButtonId::Close, {669, 11, 21, 21}, "", "Close"},
    };
    for (const Expected& b : buttons) {
        SCOPED_TRACE(b.toolTip);
        CHoverButton& button = window.button(b.id);
        if (b.id == ButtonId::HomePage) {
            // The link keeps its place and grows, within the sidebar, to show its whole text.
            EXPECT_EQ(button.geometry().topLeft(), b.rect.topLeft());
            EXPECT_GE(button.width(), b.rect.width());
            // right() is x + width - 1, so at its least width the link ends at 9 + 113 - 1 = 121.
            EXPECT_LE(button.geometry().right(), kSidebarWidth);
        } else {
            EXPECT_EQ(button.geometry(), b.rect);
        }
        EXPECT_EQ(button.text(), b.text);
        EXPECT_EQ(button.toolTip(), b.toolTip);
        EXPECT_NE(button.cursor().shape(), Qt::ArrowCursor);
    }
}

TEST(MainWindow, EnterAndEscNeverCloseIt) {
    WindowFixture f;
    // The keys go to the list as well as to the window, since a key that the list leaves unhandled
    // passes on to its parent. The casts give both pointers the one type that the braced list
    // needs.
    for (QWidget* target :
         {static_cast<QWidget*>(f.window.get()), static_cast<QWidget*>(&f.window->fileList())}) {
        target->setFocus();
        // Qt tells the main Return key from Enter on the keypad, so both are tried.
        for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(target, Qt::Key(key));
            EXPECT_TRUE(f.window->isVisible());
        }
    }
    // The Close button does hide the window, which shows that the visibility checks above are able
    // to fail.
    f.window->button(ButtonId::Close).click();
    EXPECT_FALSE(f.window->isVisible());
}

TEST(MainWindow, ListColumnsAndSortingByHeading) {
    WindowFixture f;
    CFileListCtrl& list = f.window->fileList();
    const char* titles[] = {"Original Files", "Length", "Bit Rate", "Freq.", "Channels", "Status"};
    const Qt::Alignment alignments[] = {Qt::AlignLeft,  Qt::AlignRight, Qt::AlignRight,
                                        Qt::AlignRight, Qt::AlignLeft,  Qt::AlignLeft};
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(f.window->model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                  titles[column]);
        const auto alignment = f.window->model()
                                   .headerData(column, Qt::Horizontal, Qt::TextAlignmentRole)
                                   .value<Qt::Alignment>();
        // Tests for a single flag, because the value may also carry a vertical alignment.
        EXPECT_TRUE(alignment & alignments[column]) << column;
    }
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);

    // Inserted as b, a, c, an order that no sorting below should leave in place. The bit rates
    // also tell numbers from text: as text, 128 and 320 would come before 96, giving b, c, a.
    for (const auto& [name, bitRate] : {std::pair{"b.ogg", 128}, {"a.ogg", 96}, {"c.ogg", 320}}) {
        FileEntry entry;
        entry.sourcePath = f.Path(name);
        entry.format = FORMAT_OGG;
        entry.bitRate = bitRate;
        entry.sampleRate = 44100;
        f.window->model().InsertEntryRow(entry);
    }
    const auto names = [&] {
        std::vector<std::string> order;
        // Reads the list behind the view, so sorting must move the rows themselves. Column 0 shows
        // the file name without its folder.
        for (int row = 0; row < 3; ++row) order.push_back(f.window->model().list().text(row, 0));
        return order;
    };
    const auto clickHeading = [&](int column) {
        QHeaderView* heading = list.header();
        // The position is the heading's left edge; 5 pixels further in, the click lands on the
        // heading and not on the border used for resizing.
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                          QPoint(heading->sectionViewportPosition(column) + 5, 5));
    };
    clickHeading(2);  // numbers: 96 before 128
    EXPECT_EQ(names(), (std::vector<std::string>{"a.ogg", "b.ogg", "c.ogg"}));
    clickHeading(2);  // a second click reverses
    EXPECT_EQ(names(), (std::vector<std::string>{"c.ogg", "b.ogg", "a.ogg"}));
    // Another column starts in ascending order again, though the last one was left reversed.
    clickHeading(0);
    EXPECT_EQ(names(), (std::vector<std::string>{"a.ogg", "b.ogg", "c.ogg"}));
}

TEST(HoverButton, FollowsTheMouseAndSizesToItsPicture) {
    WindowFixture f;
    CHoverButton& button = f.window->button(ButtonId::ConvertToOgg);
    EXPECT_FALSE(button.hovered());
    // Enter and leave are sent by hand, so the result does not depend on where the real pointer
    // is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.hovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.hovered());

    // The resize rule: the picture plus 1 for the pressed offset and 2 for a border.
    CHoverButton bordered(f.window.get());
    bordered.move(20, 20);
    bordered.SetDrawBorder(true);
    bordered.SetPressedOffset(true);
    // With both options on, a 106 x 26 picture gives 106 + 1 + 2 = 109 by 26 + 1 + 2 = 29, while
    // the position set by move stays.
    ASSERT_TRUE(bordered.SetPictures("button-normal", "button-hover", true));
    EXPECT_EQ(bordered.geometry(), QRect(20, 20, 109, 29));
    // A picture that cannot be found is reported by false and must leave the button as it was.
    EXPECT_FALSE(bordered.SetPictures("no-such-picture", "", true));
    EXPECT_EQ(bordered.size(), QSize(109, 29));  // unchanged
}

}  // namespace
}  // namespace sonalto::ui

namespace sonalto::ui {
namespace {

// A FIFO as the settings file would block a read for ever: the window reads and writes none of
// it, starts from the defaults and says so.
TEST(MainWindow, SaysWhenItsSettingsFileIsNotARegularFile) {
    QTemporaryDir folder;
    const std::string store = folder.filePath(QStringLiteral("settings.conf")).toStdString();
    // Opening a FIFO for reading normally waits until something opens it for writing, and nothing
    // does here, so a window that tried to read it would hang the test.
    ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0);
    // With round brackets in place of the braces, this line would declare a function named window.
    CMainDlg window{AppSettings(store)};
    // No fixture sets up this window, so the call that opens addresses is replaced by one that
    // reports success and opens nothing.
    window.shell().openUrl = [](const QString&) { return kOpenSucceeded; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The message box may come some time after the window is shown. This waits for at most 100 x
    // 20 ms, about two seconds, and ends as soon as a box exists.
    for (int wait = 0; wait < 100 && window.findChildren<QMessageBox*>().isEmpty(); ++wait) {
        QTest::qWait(20);
    }
    EXPECT_EQ(test::TakeMessage(window),
              QString::fromStdString("The settings file " + store +
                                     " is not a regular file. The options start from their "
                                     "defaults, and changes to them are not saved."));
    // Shows that the window still has usable settings, here the default choice for a target that
    // already exists.
    EXPECT_EQ(window.settings().TargetExistsOpt, TARGET_EXISTS_RENAME);
}

}  // namespace
}  // namespace sonalto::ui
