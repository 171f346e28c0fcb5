/*
 * Drives the real main window through adding files, dropping them and converting them, using
 * copies of fixture files in a folder of the test's own. Adding and converting go on after the
 * call that starts them returns, so a test sets up a QSignalSpy on filesAdded or batchFinished
 * first, starts the run, and waits on the spy, which keeps the event loop turning. Only then does
 * it read rows, statuses, messages and the files on disk.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>

#include "base/file_queries.h"
#include "ui/runs/progress_dialogs.h"
#include "ui/window/file_list_ctrl.h"
#include "ui/window/main_menus.h"
#include "window_test_support.h"

namespace sonalto::ui {
namespace {

using test::TakeMessage;
using test::WindowFixture;

// Neither alphabetical order nor the order of copying: in the folder itself the OGG file comes
// before the WAV file, and the subfolder's file follows last.
TEST(WindowRuns, AddingAFolderFillsTheListInFolderOrder) {
    WindowFixture f;
    QDir().mkpath(QString::fromStdString(f.Path("music/sub")));
    f.Copy("cli/tone.wav", "music/a.wav");
    f.Copy("cli/tone.ogg", "music/b.ogg");
    f.Copy("cli/tone.mp3", "music/sub/c.mp3");
    // Connected before the run starts, so that the signal cannot be missed.
    QSignalSpy done(f.window.get(), &CMainDlg::filesAdded);
    f.window->AddFolderContents(QString::fromStdString(f.Path("music")));
    // The call has returned with the work still pending; the event loop has to run, as it does in
    // done.wait(), before the window is free again.
    EXPECT_TRUE(f.window->busy());
    ASSERT_NE(f.window->addProgress(), nullptr);
    EXPECT_TRUE(f.window->addProgress()->isVisible());
    ASSERT_TRUE(done.wait(30000));
    EXPECT_FALSE(f.window->busy());

    const FileListModel& list = f.window->model().list();
    // An ASSERT, because the lines below read rows that would not exist if files were missing.
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.text(0, COLUMN_NAME), "b.ogg");
    EXPECT_EQ(list.text(1, COLUMN_NAME), "a.wav");
    EXPECT_EQ(list.text(2, COLUMN_NAME), "c.mp3");
    EXPECT_EQ(f.window->model().rowCount(), 3);
    EXPECT_EQ(TakeMessage(*f.window), "");
}

// A file that cannot be read takes no row and does not stop the good one beside it; its path and
// the indented reason go into the message.
TEST(WindowRuns, UnreadableFilesAreReportedInOneWarning) {
    WindowFixture f;
    const std::string broken = f.Copy("cli/not-audio.wav", "broken.wav");
    ASSERT_TRUE(f.Add({broken, f.Copy("cli/tone.ogg", "good.ogg")}));
    EXPECT_EQ(f.window->model().rowCount(), 1);
    EXPECT_EQ(TakeMessage(*f.window).toStdString(),
              "Failed to load the following files.\n\n" + broken +
                  "\n    not a WAV file\n\nTo get help, please contact "
                  "<support@sonalto.example.com>.");
}

TEST(WindowRuns, DroppedFilesAndFoldersAreAdded) {
    WindowFixture f;
    QDir().mkpath(QString::fromStdString(f.Path("album")));
    const std::string song = f.Copy("cli/tone.mp3", "album/song.mp3");
    QMimeData data;
    // Names the same song twice, once through its folder and once directly, to see that it is
    // listed once.
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(f.Path("album"))),
                  QUrl::fromLocalFile(QString::fromStdString(song))});
    QSignalSpy done(f.window.get(), &CMainDlg::filesAdded);
    // The events keep a pointer to data without owning it, so data has to live until both have
    // been sent. The run itself starts with the drop, not with the enter event.
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(f.window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(f.window.get(), &drop);
    ASSERT_TRUE(done.wait(30000));
    EXPECT_EQ(f.window->model().rowCount(), 1);  // the folder's file and the file itself
}

TEST(WindowRuns, ADropCopiesAndTheSortMarkGoesWhenUnsortedRowsAreAppended) {
    WindowFixture f;
    ASSERT_TRUE(f.Add({f.Copy("cli/tone.ogg", "b.ogg"), f.Copy("cli/tone.wav", "a.wav")}));
    QHeaderView* heading = f.window->fileList().header();
    // Five pixels inside the left edge of the name column, at half the heading's height: a click
    // there sorts by name and shows the mark.
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                      QPoint(heading->sectionPosition(COLUMN_NAME) + 5, heading->height() / 2));
    ASSERT_TRUE(heading->isSortIndicatorShown());

    // A file manager that proposes a move still gets a copy: the files stay where they are.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(f.Copy("cli/tone.mp3", "0.mp3")))});
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          {});
    // Proposes a move explicitly, so that finding CopyAction afterwards shows the window changed
    // it rather than merely accepting the event.
    enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(f.window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QSignalSpy done(f.window.get(), &CMainDlg::filesAdded);
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(f.window.get(), &drop);
    // The source of a drag learns this action and may delete its files after a move, so the drop
    // has to report a copy too.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    ASSERT_TRUE(done.wait(30000));

    ASSERT_EQ(f.window->model().rowCount(), 3);
    EXPECT_EQ(f.window->model().list().text(2, COLUMN_NAME), "0.mp3");  // appended, not sorted
    // The mark would claim an order that the rows no longer have: sorted upwards, 0.mp3 would
    // stand before a.wav.
    EXPECT_FALSE(heading->isSortIndicatorShown());
}

// Both refusals come at once, without a run to wait for. An empty list and a filled list with
// nothing selected give different messages.
TEST(WindowRuns, NoBatchWithoutRowsOrSelection) {
    WindowFixture f;
    f.window->ConvertAll(FORMAT_OGG);
    EXPECT_FALSE(f.window->busy());
    EXPECT_EQ(TakeMessage(*f.window), "There aren't files in list.");
    ASSERT_TRUE(f.Add({f.Copy("cli/tone.ogg", "a.ogg")}));
    f.window->ConvertSelected(FORMAT_WAV);
    EXPECT_EQ(TakeMessage(*f.window), "You should select a file at least.");
}

// A target without a button of its own, reached from the keyboard: the menu key, then the
// submenu's mnemonic and the target's.
TEST(WindowRuns, TheListMenuConvertsTheSelectionToFlacFromTheKeyboard) {
    WindowFixture f;
    // Targets go to a folder of their own, one the test does not create, so the last checks can
    // look there for what was and was not written.
    f.window->settings().DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    f.window->settings().DestSpecifiedFolder = f.Path("out");
    ASSERT_TRUE(f.Add({f.Copy("cli/tone.wav", "first.wav"), f.Copy("cli/tone.ogg", "second.ogg")}));
    f.window->fileList().setFocus();
    // Selects the second row alone; first.wav stays unselected and must not be converted.
    f.window->fileList().selectionModel()->select(
        f.window->model().index(1, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QSignalSpy finished(f.window.get(), &CMainDlg::batchFinished);
    f.window->ShowContextMenuFromKeyboard();
    QMenu& menu = f.window->menus().context();
    ASSERT_TRUE(menu.isVisible());
    // Opens the submenu by its mnemonic. The menu was shown without blocking, otherwise the test
    // could not send this key.
    QTest::keyClick(&menu, Qt::Key_E);
    QMenu* targets = nullptr;
    for (QAction* action : menu.actions()) {
        // Finds the submenu by its being visible, which also proves that the key opened it.
        if (action->menu() != nullptr && action->menu()->isVisible()) targets = action->menu();
    }
    ASSERT_NE(targets, nullptr) << "no submenu opened";
    QTest::keyClick(targets, Qt::Key_F);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(f.Status(1), "second.flac");
    EXPECT_TRUE(FileExists(f.Path("out/second.flac")));
    EXPECT_FALSE(FileExists(f.Path("out/first.flac")));
}

TEST(WindowRuns, ConvertingShowsEachResultAndTheFirstTarget) {
    WindowFixture f;
    f.window->settings().DestOutputFolderOpt = OUTPUT_SPECIFIED_FOLDER;
    f.window->settings().DestSpecifiedFolder = f.Path("out");
    ASSERT_TRUE(f.Add({f.Copy("cli/tone.wav", "first.wav"), f.Copy("cli/tone.ogg", "second.ogg")}));
    QSignalSpy finished(f.window.get(), &CMainDlg::batchFinished);
    // The target is WAV, so the two rows part ways: the WAV source is skipped with a pointer to
    // another program, and the OGG source is converted.
    f.window->ConvertAll(FORMAT_WAV);
    ASSERT_NE(f.window->convertProgress(), nullptr);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_FALSE(f.window->busy());
    EXPECT_EQ(f.Status(0),
              "Skipped. Please use Corvanta (https://corvanta.example.com/) to "
              "convert between WAV and MP3.");
    // The reason says how this program converts the pair.
    const FileTableModel& model = f.window->model();
    // The tooltip repeats the status and adds the reason on a line of its own.
    EXPECT_EQ(model.data(model.index(0, COLUMN_STATUS), Qt::ToolTipRole).toString().toStdString(),
              f.Status(0) +
                  "\nWAV and MP3 are converted into each other only with the \"Convert between "
                  "all formats\" option (--all-pairs on the command line)");
    EXPECT_EQ(f.Status(1), "second.wav");
    EXPECT_TRUE(FileExists(f.Path("out/second.wav")));
    // The entry keeps the full path, while the status shows only the file name.
    EXPECT_EQ(f.window->model().list().entry(1).targetPath, f.Path("out/second.wav"));
    // The skipped first row wrote nothing, so the file shown is the second row's: the first target
    // that was really made.
    EXPECT_EQ(f.shownFiles, std::vector<QString>{QString::fromStdString(f.Path("out/second.wav"))});
}

TEST(WindowRuns, AFailedFileShowsItsStatusAndReasonAsTheStatusTooltip) {
    WindowFixture f;
    const std::string source = f.Copy("cli/tone.ogg", "gone.ogg");
    ASSERT_TRUE(f.Add({source}));
    // Removed only after it was listed, so that loading succeeds and the failure comes from the
    // conversion.
    QFile::remove(QString::fromStdString(source));
    QSignalSpy finished(f.window.get(), &CMainDlg::batchFinished);
    f.window->ConvertAll(FORMAT_WAV);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(f.Status(0), "Conversion Failure");
    const FileTableModel& model = f.window->model();
    EXPECT_EQ(model.data(model.index(0, COLUMN_STATUS), Qt::ToolTipRole).toString(),
              "Conversion Failure\ncannot open the file: No such file or directory");
}

TEST(WindowRuns, CancelStopsTheFileInHandAndTheBatch) {
    WindowFixture f;
    f.window->settings().BrowseOutputFolder = 0;
    f.window->settings().ConvertJobs = 1;  // one file at a time: the next is not reached
    // Long enough for Cancel to arrive while the file is still being converted.
    test::WriteTone(f.Path("long.wav"), 120);
    ASSERT_TRUE(f.Add({f.Path("long.wav"), f.Copy("cli/tone.ogg", "next.ogg")}));
    QSignalSpy finished(f.window.get(), &CMainDlg::batchFinished);
    // An earlier batch leaves its results in both rows.
    f.window->ConvertAll(FORMAT_WAV);
    ASSERT_TRUE(finished.wait(60000));
    ASSERT_EQ(f.Status(1), "next.wav");
    ASSERT_NE(f.Status(0), "");
    f.window->ConvertAll(FORMAT_OGG);
    CConvertProgressDlg* dialog = f.window->convertProgress();
    ASSERT_NE(dialog, nullptr);
    // Wait until the long file is under way, then press Cancel.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Status(0) == "Converting..."; }, 30000));
    // Takes the first push button found in the dialog, so a further button added there could be
    // the one pressed instead.
    dialog->findChild<QPushButton*>()->click();
    EXPECT_TRUE(dialog->cancelled());
    // The dialog notes the cancellation at once, but the batch ends later. The same spy serves
    // again, since wait() waits for a new signal and not for one already recorded.
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(f.Status(0), "Cancelled");
    EXPECT_EQ(f.Status(1), "");  // never reached: nothing left of the earlier batch
    EXPECT_FALSE(FileExists(f.Path("long.ogg")));
    // Hidden files are included so that a partial target under a hidden name would be noticed.
    // entryList sorts by name, which makes the comparison with a fixed list possible; next.wav
    // comes from the first batch.
    const QStringList left = QDir(f.folder.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, (QStringList{"long.wav", "next.ogg", "next.wav"}));  // no partial target
}

TEST(WindowRuns, SeveralJobsShowEveryResultInItsRow) {
    WindowFixture f;
    f.window->settings().BrowseOutputFolder = 0;
    // Fewer jobs than files, so results may arrive in another order than the rows; each still has
    // to land in its own row.
    f.window->settings().ConvertJobs = 2;
    ASSERT_TRUE(f.Add({f.Copy("cli/tone.wav", "a.wav"), f.Copy("cli/tone.ogg", "b.ogg"),
                       f.Copy("cli/tone.mp3", "c.mp3")}));
    QSignalSpy finished(f.window.get(), &CMainDlg::batchFinished);
    f.window->ConvertAll(FORMAT_WAV);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(f.Status(0),
              "Skipped. Please use Corvanta (https://corvanta.example.com/) to "
              "convert between WAV and MP3.");
    EXPECT_EQ(f.Status(1), "b.wav");
    EXPECT_EQ(f.Status(2),
              "Skipped. Please use Corvanta (https://corvanta.example.com/) to "
              "convert between WAV and MP3.");
    // The second batch replaces the statuses of the first, the two skips included.
    f.window->settings().ConvertAllPairs = 1;
    f.window->ConvertAll(FORMAT_OGG);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(f.Status(0), "a.ogg");
    // The source b.ogg already holds that name in the folder, so its target gets a number; a.ogg
    // and c.ogg are free.
    EXPECT_EQ(f.Status(1), "b_1.ogg");
    EXPECT_EQ(f.Status(2), "c.ogg");
}

}  // namespace
}  // namespace sonalto::ui
