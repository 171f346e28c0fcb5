// The main window fitted to the fonts it meets, reached by the keyboard and read by screen
// readers: column widths, the scroll bars, Tab, Space and Enter, and the controls' accessible
// names and roles.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

#include "filelist/row_texts.h"
#include "ui/look/hover_button.h"
#include "ui/window/file_list_ctrl.h"
#include "window_test_support.h"

namespace sonalto::ui {
namespace {

using test::TakeMessage;
using test::WindowFixture;

// Builds rows straight from made-up values, so a test can have hundreds of them without audio
// files on disk. The paths differ in their number: a count of 3 and the stem "song" give
// song0.ogg, song1.ogg and song2.ogg.
std::vector<FileEntry> Entries(const WindowFixture& f, int count, const std::string& stem) {
    std::vector<FileEntry> entries;
    for (int i = 0; i < count; ++i) {
        FileEntry entry;
        entry.sourcePath = f.Path(stem + std::to_string(i) + ".ogg");
        entry.format = FORMAT_MP3;
        entry.channels = 2;  // "Dual Channel", the widest channel text
        entry.sampleRate = 44100;
        entry.bitRate = 128;
        entry.totalSamples = 44100 * 200;
        entries.push_back(entry);
    }
    return entries;
}

// Runs the same checks at 11 and at 12 pixels. The first pass also records the widths and the
// second compares with them, so the smaller size has to come first.
TEST(WindowFit, ColumnsFitTheirWidestTextsAtEachFontSizeAndTheStatusTakesTheRest) {
    WindowFixture f;
    CFileListCtrl& list = f.window->fileList();
    QHeaderView& heading = *list.header();
    f.window->model().InsertEntryRows(Entries(f, 3, "song"));
    // The braces start it at zero; until the 11 pixel pass has filled it, a comparison with it
    // would prove nothing.
    std::array<int, kListColumnCount> atSmall{};
    for (const int pixels : {11, 12}) {
        SCOPED_TRACE(pixels);
        QFont font = list.font();
        font.setPixelSize(pixels);
        list.setFont(font);
        // Lets Qt deliver the events that the font change has posted, so that the sections are
        // measured after the layout has settled.
        QApplication::processEvents();
        const QFontMetrics metrics(font);
        // Every heading, and every fixed text its column shows, in full.
        for (int column = 0; column < kListColumnCount; ++column) {
            const QString title =
                f.window->model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            EXPECT_GT(heading.sectionSize(column), metrics.horizontalAdvance(title)) << column;
        }
        // The first element spells out std::pair, and that gives the list its type; the bare
        // braces after it are converted to the same pair. Channels stands here twice because the
        // column has to hold both texts, whichever the font makes wider.
        for (const auto& [column, widest] : {std::pair{COLUMN_LENGTH, std::string("999:59")},
                                             {COLUMN_BIT_RATE, BitRateText(9999)},
                                             {COLUMN_FREQUENCY, FrequencyText(192000)},
                                             {COLUMN_CHANNELS, std::string("Joint Stereo")},
                                             {COLUMN_CHANNELS, std::string("Dual Channel")},
                                             {COLUMN_STATUS, std::string("Conversion Failure")}}) {
            EXPECT_GT(heading.sectionSize(column),
                      metrics.horizontalAdvance(QString::fromStdString(widest)))
                << widest;
        }
        // The status ends at the viewport's right edge: nothing to scroll sideways.
        const int last =
            heading.sectionViewportPosition(COLUMN_STATUS) + heading.sectionSize(COLUMN_STATUS);
        EXPECT_EQ(last, list.viewport()->width());
        EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
        if (pixels == 11) {
            for (int column = 0; column < kListColumnCount; ++column) {
                atSmall[column] = heading.sectionSize(column);
            }
        } else {
            // Length, Bit Rate, Freq. and Channels have to widen with the larger font. The status
            // is left out because it takes what the others leave and so may shrink.
            for (int column = COLUMN_LENGTH; column < COLUMN_STATUS; ++column) {
                EXPECT_GT(heading.sectionSize(column), atSmall[column]) << column;
            }
        }
    }
}

TEST(WindowFit, FiveHundredRowsShowAVerticalScrollBarOnlyAndAddingScrollsToTheNewRows) {
    WindowFixture f;
    CFileListCtrl& list = f.window->fileList();
    f.window->model().InsertEntryRows(Entries(f, 500, "track "));
    QApplication::processEvents();
    EXPECT_TRUE(list.verticalScrollBar()->isVisible());
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
    // The rectangle of the first cell and the viewport's are in the same coordinates, and
    // contains() wants the whole cell inside, so a row cut off at the edge counts as not shown.
    const auto fullyShown = [&](int row) {
        const QRect place = list.visualRect(f.window->model().index(row, 0));
        return list.viewport()->rect().contains(place);
    };
    // Rows count from 0, so 499 is the last of the 500. Row 0 being out of view shows that the
    // list has scrolled and does not just have room for them all.
    EXPECT_TRUE(fullyShown(499));
    EXPECT_FALSE(fullyShown(0));

    // Back at the top, files added through the window bring their rows into view.
    list.scrollToTop();
    ASSERT_TRUE(f.Add({f.Copy("cli/tone.ogg", "added.ogg")}));
    QApplication::processEvents();
    EXPECT_TRUE(fullyShown(500));
}

// Row 0 gets a status and row 1 keeps none. An empty status has to give an invalid QVariant, which
// Qt takes as no tooltip, rather than an empty text.
TEST(WindowFit, EveryStatusCellHasItsFullTextAsTooltip) {
    WindowFixture f;
    f.window->model().InsertEntryRows(Entries(f, 2, "a"));
    FileTableModel& model = f.window->model();
    const std::string skipped = "Skipped. Please use Sonalto to convert between WAV and MP3.";
    model.SetStatus(0, skipped);
    EXPECT_EQ(model.data(model.index(0, COLUMN_STATUS), Qt::ToolTipRole).toString(),
              QString::fromStdString(skipped));
    EXPECT_FALSE(model.data(model.index(1, COLUMN_STATUS), Qt::ToolTipRole).isValid());
}

TEST(WindowFocus, TabGoesThroughTheButtonsTheListAndTheLinkAndEnterPressesTheButton) {
    WindowFixture f;
    CMainDlg& window = *f.window;
    window.activateWindow();
    // Without an active window QApplication::focusWidget() is null, and the key presses below are
    // sent to that widget, so the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const std::vector<QWidget*> expected = {
        &window.button(ButtonId::AddFiles),     &window.button(ButtonId::AddFolder),
        &window.button(ButtonId::RemoveAll),    &window.button(ButtonId::ConvertToMp3),
        &window.button(ButtonId::ConvertToOgg), &window.button(ButtonId::ConvertToWav),
        &window.button(ButtonId::Options),      &window.fileList(),
        &window.button(ButtonId::HomePage),     &window.button(ButtonId::Help),
        &window.button(ButtonId::Minimize),     &window.button(ButtonId::Close)};
    // The list has the focus at the start; Tab from the last caption button comes round.
    EXPECT_EQ(QApplication::focusWidget(), &window.fileList());
    // Starting on Close, the last of the twelve, makes twelve Tabs a full circle: the first lands
    // on Add Files and the last back on Close, where the mouse check below expects the focus.
    window.button(ButtonId::Close).setFocus(Qt::TabFocusReason);
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->accessibleName().toStdString();
    }
    // A click does not take the focus from where the keyboard left it.
    QTest::mouseClick(&window.button(ButtonId::ConvertToOgg), Qt::LeftButton);
    // The message shows that the click did run the command, so the unchanged focus below is not
    // that of a click that was lost.
    EXPECT_EQ(TakeMessage(window), "There aren't files in list.");
    EXPECT_EQ(QApplication::focusWidget(), &window.button(ButtonId::Close));

    // Space and Enter press the focused button; Esc on it does nothing.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        // Qt has two codes for Enter: Key_Return for the main key and Key_Enter for the one on the
        // keypad. Remove All on an empty list answers with a message, which makes each press
        // visible without changing the list.
        window.button(ButtonId::RemoveAll).setFocus(Qt::TabFocusReason);
        QTest::keyClick(&window.button(ButtonId::RemoveAll), key);
        QTest::qWait(200);  // an animated click lasts a moment
        EXPECT_EQ(TakeMessage(window), "There aren't files in list.") << key;
    }
    QTest::keyClick(&window.button(ButtonId::RemoveAll), Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(TakeMessage(window), "");
}

TEST(WindowAccessibility, EveryControlHasANameAndARoleAndPressWorks) {
    WindowFixture f;
    CMainDlg& window = *f.window;
    struct Expected {
        QWidget* widget;
        QString name;
        QAccessible::Role role;
    };
    const Expected controls[] = {
        {&window.button(ButtonId::AddFiles), "Add Files", QAccessible::Button},
        {&window.button(ButtonId::AddFolder), "Add Folder", QAccessible::Button},
        {&window.button(ButtonId::RemoveAll), "Remove All", QAccessible::Button},
        {&window.button(ButtonId::ConvertToMp3), "Convert to MP3", QAccessible::Button},
        {&window.button(ButtonId::ConvertToOgg), "Convert to OGG", QAccessible::Button},
        {&window.button(ButtonId::ConvertToWav), "Convert to WAV", QAccessible::Button},
        {&window.button(ButtonId::Options), "Options", QAccessible::Button},
        {&window.button(ButtonId::HomePage), "sonalto.example.com", QAccessible::Link},
        {&window.button(ButtonId::Help), "Help", QAccessible::Button},
        {&window.button(ButtonId::Minimize), "Minimize", QAccessible::Button},
        {&window.button(ButtonId::Close), "Close", QAccessible::Button},
        {&window.fileList(), "Files", QAccessible::Tree},
    };
    for (const Expected& control : controls) {
        SCOPED_TRACE(control.name.toStdString());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control.widget);
        // The lines below go through this pointer, so a missing interface has to end the test and
        // not just be noted.
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->text(QAccessible::Name), control.name);
        EXPECT_EQ(face->role(), control.role);
        EXPECT_TRUE(face->state().focusable);
        if (control.role != QAccessible::Tree) {
            EXPECT_EQ(face->text(QAccessible::Description), control.widget->toolTip());
            ASSERT_NE(face->actionInterface(), nullptr);
            EXPECT_TRUE(face->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
        }
    }

    // The list's headings are its column headers.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&window.fileList());
    QStringList headings;
    for (int i = 0; i < list->childCount(); ++i) {
        // The tree's children can include cells as well as headings, and the role tells them
        // apart. A child may be null, hence the check before its role is read.
        QAccessibleInterface* child = list->child(i);
        if (child != nullptr && child->role() == QAccessible::ColumnHeader) {
            headings << child->text(QAccessible::Name);
        }
    }
    EXPECT_EQ(headings,
              (QStringList{"Original Files", "Length", "Bit Rate", "Freq.", "Channels", "Status"}));

    // The press action does what a click does.
    QAccessible::queryAccessibleInterface(&window.button(ButtonId::HomePage))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // One entry in the fixture's record means that the press ran the command once, and before
    // doAction() returned.
    EXPECT_EQ(f.openedUrls.size(), 1u);
}

}  // namespace
}  // namespace sonalto::ui
