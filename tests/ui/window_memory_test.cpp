/*
 * Checks that the window's position, column widths, sort order and last file folder survive a
 * restart, and that a position no screen shows any more is brought back. A restart is played by
 * closing the window and building a new CMainDlg on the same settings file, so what is to be
 * remembered must be stored by the time close() returns. PlaceOnScreens is tried apart from any
 * window, on plain rectangles.
 */
#include "ui/window/window_memory.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScreen>
#include <QSettings>

#include "ui/window/file_list_ctrl.h"
#include "window_test_support.h"

namespace sonalto::ui {
namespace {

using test::WindowFixture;

TEST(WindowMemory, APositionIsKeptOnTheScreenThatShowsMostOfIt) {
    const QRect left(0, 0, 1280, 1000), right(1280, 0, 1024, 768);
    const QSize window(699, 538);
    struct Case {
        const char* name;
        QPoint wanted;
        QPoint placed;
    };
    // The first screen ends at x 1280, the second at 1280 + 1024 = 2304. Wanted at x 1900, a
    // window 699 wide would end at 2599, so it moves back to 1605; from y 600 it would end at
    // 1138, so it moves up to 230. At y -400 it still reaches 138 rows into the first screen and
    // gets y 0. The last case touches no screen and is centred on the one given as third argument,
    // at 290, 231.
    const Case cases[] = {
        {"whole on the first screen", {100, 50}, {100, 50}},
        {"whole on the second screen", {1400, 100}, {1400, 100}},
        {"over the right edge of the second", {1900, 100}, {1280 + 1024 - 699, 100}},
        {"mostly on the second, over the bottom", {1300, 600}, {1300, 768 - 538}},
        {"above every screen", {200, -400}, {200, 0}},
        {"on a screen since unplugged", {5000, 3000}, {(1280 - 699) / 2, (1000 - 538) / 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceOnScreens(QRect(c.wanted, window), {left, right}, left), c.placed) << c.name;
    }
}

TEST(WindowMemory, PositionColumnsSortAndFoldersComeBackAfterARestart) {
    WindowFixture f;
    const std::string store = f.settingsFolder.filePath("settings.conf").toStdString();
    const std::vector<std::string> files = {f.Copy("convert/mono_22050.wav", "a.wav"),
                                            f.Copy("convert/stereo_44100.ogg", "b.ogg"),
                                            f.Copy("convert/stereo_22050.mp3", "c.mp3")};
    QStringList starts;
    // Answers in place of the file dialog: notes the folder it was to open in and returns the same
    // three files in each run.
    const auto chooseFiles = [&](QWidget*, const QString&, const QString& start) {
        starts.push_back(start);
        QStringList chosen;
        for (const std::string& file : files) chosen.push_back(QString::fromStdString(file));
        return chosen;
    };

    // The first run: nothing remembered, so the dialogs open in the music folder or home.
    f.window->shell().chooseFiles = chooseFiles;
    QSignalSpy added(f.window.get(), &CMainDlg::filesAdded);
    f.window->AddFiles();
    ASSERT_TRUE(added.wait(30000));
    QHeaderView* heading = f.window->fileList().header();
    const int ownBitRateWidth = heading->sectionSize(COLUMN_BIT_RATE);
    heading->resizeSection(COLUMN_NAME, 211);
    f.window->fileList().RestoreSort(COLUMN_BIT_RATE, false);
    // The second run adds the same files in the same order, so getting this order again shows that
    // the remembered sort was applied to them.
    std::vector<std::string> sorted;
    for (int row = 0; row < 3; ++row)
        sorted.push_back(f.window->model().list().entry(row).sourcePath);
    f.window->move(60, 40);
    f.window->close();

    // The second run starts where the first ended.
    f.window = std::make_unique<CMainDlg>(AppSettings(store));
    // The new window has its own shell, so the functions have to be set on it again.
    f.window->shell().chooseFiles = chooseFiles;
    QString folderStart;
    f.window->shell().chooseFolder = [&](QWidget*, const QString&, const QString& start) {
        folderStart = start;
        return QString();
    };
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window.get()));
    EXPECT_EQ(f.window->pos(), QPoint(60, 40));
    heading = f.window->fileList().header();
    EXPECT_EQ(heading->sectionSize(COLUMN_NAME), 211);
    EXPECT_EQ(heading->sectionSize(COLUMN_BIT_RATE), ownBitRateWidth);

    QSignalSpy addedAgain(f.window.get(), &CMainDlg::filesAdded);
    f.window->AddFiles();
    ASSERT_TRUE(addedAgain.wait(30000));
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(starts[0], FirstBrowseFolder());
    EXPECT_EQ(starts[1], f.folder.path());
    const FileListModel& list = f.window->model().list();
    EXPECT_EQ(list.sortColumn(), COLUMN_BIT_RATE);
    EXPECT_FALSE(list.sortAscending());
    EXPECT_EQ(heading->sortIndicatorSection(), COLUMN_BIT_RATE);
    EXPECT_EQ(heading->sortIndicatorOrder(), Qt::DescendingOrder);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(list.entry(row).sourcePath, sorted[row]) << row;

    // Add Folder has its own memory, empty yet.
    f.window->AddFolder();
    EXPECT_EQ(folderStart, FirstBrowseFolder());
}

TEST(WindowMemory, APositionOffEveryScreenComesBackOnScreen) {
    WindowFixture f;
    const QString store = f.settingsFolder.filePath("settings.conf");
    const int ownNameWidth = f.window->fileList().header()->sectionSize(COLUMN_NAME);
    {
        // QSettings writes its changes out at the latest when it is destroyed, so this block has
        // to end before the new window reads the file.
        QSettings file(store, QSettings::IniFormat);
        file.setValue("Window/WindowX", 9000);
        file.setValue("Window/WindowY", -5000);
        file.setValue("Window/ColumnWidths", "100,x,70");  // not a list of widths: ignored
    }
    f.window = std::make_unique<CMainDlg>(AppSettings(store.toStdString()));
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window.get()));
    const QRect area = f.window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(f.window->frameGeometry())) << area.width() << "x" << area.height();
    EXPECT_EQ(f.window->fileList().header()->sectionSize(COLUMN_NAME), ownNameWidth);

    // Widths the user never changed are not kept: the next run sizes the columns itself.
    f.window->close();
    // The malformed widths put in above have to be gone as well, not just left unread.
    EXPECT_FALSE(QSettings(store, QSettings::IniFormat).contains("Window/ColumnWidths"));
}

}  // namespace
}  // namespace sonalto::ui
