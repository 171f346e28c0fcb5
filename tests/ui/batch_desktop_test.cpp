/*
 * Checks what a batch of conversions tells the desktop: progress on the launcher entry, and a
 * notification at the end whose action opens the output. A recorder takes the desktop's place and
 * is shared with the code under test, so it can still be read once that code is gone. Two tests
 * drive BatchAnnouncer directly through Begin, Progress and End; the others convert real files in
 * a window that was given the recorder beforehand. Those set up their batchFinished spy before
 * ConvertAll and then wait on it, which also runs the event loop the window needs.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPointer>
#include <QProgressBar>

#include "ui/look/hover_button.h"
#include "ui/runs/batch_announcer.h"
#include "ui/runs/progress_dialogs.h"
#include "ui/window/file_list_ctrl.h"
#include "window_test_support.h"

namespace sonalto::ui {
namespace {

using test::WindowFixture;
using namespace std::chrono_literals;

// Records what the window tells the desktop.
struct DesktopRecorder : DesktopSignals {
    // One call of ShowLauncherProgress; they are kept in order, so a test can check the first, the
    // last and each step between.
    struct Launcher {
        double fraction;
        bool visible;
    };
    std::vector<Launcher> launcher;
    QStringList notifications;
    QStringList bodies;
    // Action of the latest notification, empty until one arrives, so tests check it before calling
    // it.
    std::function<void()> openFolder;

    void ShowLauncherProgress(double fraction, bool visible) override {
        launcher.push_back({fraction, visible});
    }
    void Notify(const QString& summary, const QString& body,
                std::function<void()> action) override {
        notifications.push_back(summary);
        bodies.push_back(body);
        openFolder = std::move(action);
    }
};

// A notification needs the user away and one more reason: a long batch, a failure or a skipped
// file. Skipped files alone are enough, and they are told in the body rather than the summary.
TEST(BatchDesktop, ANotificationAfterALongBatchOrOneWithFailuresTheUserIsNotWatching) {
    struct Case {
        const char* name;
        std::chrono::milliseconds notifyAfter;
        bool userIsHere;
        int converted, failed, skipped;
        QStringList expected;
        QStringList bodies;
    };
    // 0ms makes every batch long and 60s makes none of these long, so both sides are covered
    // without waiting.
    const Case cases[] = {
        {"long, user away", 0ms, false, 7, 2, 0, {"Converted 7 files (2 failed)"}, {""}},
        {"long, none failed", 0ms, false, 3, 0, 0, {"Converted 3 files (0 failed)"}, {""}},
        {"long, user at the window", 0ms, true, 7, 2, 0, {}, {}},
        {"short, failures", 60s, false, 7, 2, 0, {"Converted 7 files (2 failed)"}, {""}},
        {"short, skipped",
         60s,
         false,
         4,
         0,
         9,
         {"Converted 4 files (0 failed)"},
         {"9 file(s) skipped"}},
        {"short, all converted", 60s, false, 7, 0, 0, {}, {}},
        {"short, failures, user at the window", 60s, true, 7, 2, 1, {}, {}},
    };
    for (const Case& c : cases) {
        auto recorder = std::make_shared<DesktopRecorder>();
        int opened = 0;
        BatchAnnouncer announcer(
            recorder, c.notifyAfter, [&] { return c.userIsHere; }, [&] { ++opened; });
        // With no Progress call between them, Begin and End account for exactly two launcher
        // entries.
        announcer.Begin();
        announcer.End(c.converted, c.failed, c.skipped);
        EXPECT_EQ(recorder->notifications, c.expected) << c.name;
        EXPECT_EQ(recorder->bodies, c.bodies) << c.name;
        if (!c.expected.isEmpty()) {
            ASSERT_TRUE(recorder->openFolder) << c.name;  // the "Open folder" action
            recorder->openFolder();
            EXPECT_EQ(opened, 1) << c.name;
        }
        // The launcher's progress always goes away at the end.
        ASSERT_EQ(recorder->launcher.size(), 2u) << c.name;
        EXPECT_FALSE(recorder->launcher.back().visible) << c.name;
    }
}

TEST(BatchDesktop, LauncherProgressMovesOncePerPercent) {
    auto recorder = std::make_shared<DesktopRecorder>();
    {
        // The scope ends without End(), so the destructor has to take the progress off; that is
        // the last entry.
        BatchAnnouncer announcer(recorder, 60s, {});
        announcer.Begin();
        // One percent is 30 positions, or six calls, of which one may be passed on. Position 0
        // adds nothing to what Begin showed, so entry n holds n percent: 1 from Begin, 100 steps
        // and 1 removal make 102.
        for (int position = 0; position <= 3000; position += 5) announcer.Progress(position, 3000);
    }
    // Begin at 0, 1 % to 100 %, and the progress taken off when the batch never ended.
    ASSERT_EQ(recorder->launcher.size(), 102u);
    EXPECT_DOUBLE_EQ(recorder->launcher[0].fraction, 0.0);
    EXPECT_DOUBLE_EQ(recorder->launcher[1].fraction, 0.01);
    EXPECT_DOUBLE_EQ(recorder->launcher[100].fraction, 1.0);
    EXPECT_TRUE(recorder->launcher[100].visible);
    EXPECT_FALSE(recorder->launcher[101].visible);
}

struct BatchWindow : WindowFixture {
    std::shared_ptr<DesktopRecorder> recorder = std::make_shared<DesktopRecorder>();

    // Browsing is off so that a folder is shown only through the notification's action. One job at
    // a time keeps the files in row order unless a test raises the number.
    BatchWindow() {
        window->shell().desktopSignals = recorder;
        window->settings().BrowseOutputFolder = 0;
        window->settings().ConvertJobs = 1;
    }
};

TEST(BatchDesktop, TheWindowMinimisesDuringABatchAndItsDialogGoesWithIt) {
    BatchWindow f;
    f.window->shell().longBatch = 0ms;
    // Long enough to minimise and restore the window while it converts.
    test::WriteTone(f.Path("long.wav"), 300);
    const std::string gone = f.Copy("cli/tone.ogg", "gone.ogg");
    ASSERT_TRUE(f.Add({f.Path("long.wav"), gone, f.Copy("cli/tone.ogg", "kept.ogg")}));
    // The file exists while it is added and is gone when its turn comes, so row 1 fails and the
    // batch ends with 2 converted and 1 failed.
    QFile::remove(QString::fromStdString(gone));
    QSignalSpy finished(f.window.get(), &CMainDlg::batchFinished);
    f.window->ConvertAll(FORMAT_OGG);
    // QPointer turns null when the dialog is deleted, which lets the checks below tell a hidden
    // dialog from a destroyed one.
    const QPointer<CConvertProgressDlg> dialog = f.window->convertProgress();
    ASSERT_FALSE(dialog.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Status(0) == "Converting..."; }, 30000));
    ASSERT_TRUE(dialog->isVisible());

    // The list takes no clicks meanwhile: a heading would sort the rows under the batch.
    QHeaderView* heading = f.window->fileList().header();
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                      QPoint(heading->sectionPosition(COLUMN_NAME) + 5, heading->height() / 2));
    // -1 means no column sorts the list. The same click sorts by name after the batch, which shows
    // that it does hit the heading.
    EXPECT_EQ(f.window->model().list().sortColumn(), -1);

    QTest::mouseClick(&f.window->button(ButtonId::Minimize), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.window->isMinimized(); }, 5000));
    // Minimising may hide the dialog but must not destroy it, as it has to come back.
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(dialog->isVisible());
    f.window->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isNull() && dialog->isVisible(); }, 5000));

    // Minimised again, the user is elsewhere when the batch ends.
    f.window->showMinimized();
    // QSignalSpy::wait counts only a signal that arrives during the wait. The long tone must
    // therefore still be converting here; had the batch ended in an earlier step, this would time
    // out.
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_EQ(f.Status(0), "long.ogg");
    EXPECT_EQ(f.Status(1), "Conversion Failure");
    EXPECT_EQ(f.recorder->notifications, QStringList{"Converted 2 files (1 failed)"});
    // Its "Open folder" shows the first target, although the option to browse is off.
    ASSERT_TRUE(f.recorder->openFolder);
    f.recorder->openFolder();
    // Exactly one entry: the batch itself opened nothing.
    EXPECT_EQ(f.shownFiles, std::vector<QString>{QString::fromStdString(f.Path("long.ogg"))});
    ASSERT_GE(f.recorder->launcher.size(), 3u);
    EXPECT_TRUE(f.recorder->launcher.front().visible);
    EXPECT_FALSE(f.recorder->launcher.back().visible);
    // Leaves out the last entry, which takes the progress off and need not continue the rising
    // fractions.
    for (std::size_t i = 1; i + 1 < f.recorder->launcher.size(); ++i) {
        EXPECT_GE(f.recorder->launcher[i].fraction, f.recorder->launcher[i - 1].fraction) << i;
        EXPECT_LE(f.recorder->launcher[i].fraction, 1.0) << i;
    }
    // The window's controls take input again.
    f.window->showNormal();
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                      QPoint(heading->sectionPosition(COLUMN_NAME) + 5, heading->height() / 2));
    EXPECT_EQ(f.window->model().list().sortColumn(), COLUMN_NAME);
}

// Two files at once: the batch bar steps as each begins, and the launcher entry follows the audio
// of the whole batch, so it moves before any file has finished.
TEST(BatchDesktop, SeveralJobsShowTheFilesBegunAndTheAudioConverted) {
    BatchWindow f;
    // Replaces the single job set by the BatchWindow constructor.
    f.window->settings().ConvertJobs = 2;
    test::WriteTone(f.Path("a.wav"), 120);
    test::WriteTone(f.Path("b.wav"), 120);
    ASSERT_TRUE(f.Add({f.Path("a.wav"), f.Path("b.wav")}));
    QSignalSpy finished(f.window.get(), &CMainDlg::batchFinished);
    f.window->ConvertAll(FORMAT_OGG);
    const QPointer<CConvertProgressDlg> dialog = f.window->convertProgress();
    ASSERT_FALSE(dialog.isNull());
    const auto bars = dialog->findChildren<QProgressBar*>();
    ASSERT_EQ(bars.size(), 2);
    // Searches all recorded steps, so one that came between two polls still counts. The strict
    // bounds leave out the 0 at the start and a full bar.
    const auto partWay = [&] {
        for (const auto& step : f.recorder->launcher) {
            if (step.fraction > 0.0 && step.fraction < 1.0) return true;
        }
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The bars belong to the dialog, so the null check must come first: they are deleted
            // with it. bars[1] at 2 means both files have begun.
            return !dialog.isNull() && bars[1]->value() == 2 && bars[0]->value() > 0 && partWay();
        },
        60000));
    // Both files are still in hand.
    EXPECT_EQ(f.Status(0), "Converting...");
    // With no file finished, a launcher that counted finished files would still stand at 0.
    EXPECT_EQ(f.Status(1), "Converting...");
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_EQ(f.Status(0), "a.ogg");
    EXPECT_EQ(f.Status(1), "b.ogg");
}

TEST(BatchDesktop, NoNotificationForAShortBatchOrAWatchedOne) {
    struct Case {
        const char* name;
        std::chrono::milliseconds longBatch;
        bool minimised;
    };
    // Each case lacks one condition only: the first batch is short with the user away, the second
    // long with the user present.
    const Case cases[] = {
        {"short, window minimised", 60s, true},
        {"long, window active", 0ms, false},
    };
    for (const Case& c : cases) {
        // A new window per case starts with an empty recorder.
        BatchWindow f;
        f.window->shell().longBatch = c.longBatch;
        ASSERT_TRUE(f.Add({f.Copy("cli/tone.ogg", "one.ogg")}));
        f.window->activateWindow();
        // Activation is asynchronous, and the second case relies on the window really being
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
        QSignalSpy finished(f.window.get(), &CMainDlg::batchFinished);
        f.window->ConvertAll(FORMAT_WAV);
        if (c.minimised) f.window->showMinimized();
        ASSERT_TRUE(finished.wait(60000)) << c.name;
        EXPECT_EQ(f.Status(0), "one.wav") << c.name;
        EXPECT_TRUE(f.recorder->notifications.isEmpty()) << c.name;
        // The launcher shows progress even for a batch that earns no notification.
        ASSERT_FALSE(f.recorder->launcher.empty()) << c.name;
        EXPECT_FALSE(f.recorder->launcher.back().visible) << c.name;
    }
}

}  // namespace
}  // namespace sonalto::ui
