// Closing the window while its worker threads run: the window stops the run, waits for it, and
// leaves no partial file. Built and run under ThreadSanitizer too, where the workers' reports
// meet the window's thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include "ui/window/file_table_model.h"
#include "ui/window_test_support.h"

namespace sonalto::ui {
namespace {

using test::WindowFixture;

QStringList FilesIn(const QTemporaryDir& folder) {
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A close request during a batch asks first: No lets the batch go on, Yes stops the files in
// hand at their next chunk (with one job and with several) and closes, leaving nothing partial.
TEST(WindowClose, InTheMiddleOfABatch) {
    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        WindowFixture f;
        f.window->settings().BrowseOutputFolder = 0;
        f.window->settings().ConvertJobs = jobs;
        test::WriteTone(f.Path("a.wav"), 120);
        test::WriteTone(f.Path("b.wav"), 120);
        ASSERT_TRUE(f.Add({f.Path("a.wav"), f.Path("b.wav")}));
        f.window->ConvertAll(FORMAT_OGG);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.Status(0) == "Converting..."; }, 60000));
        QTest::qWait(50);  // a few chunks and progress reports

        EXPECT_FALSE(f.window->close());
        ASSERT_NE(f.window->closeQuestion(), nullptr);
        f.window->closeQuestion()->button(QMessageBox::No)->click();
        QApplication::processEvents();
        EXPECT_TRUE(f.window->busy());
        EXPECT_TRUE(f.window->isVisible());

        EXPECT_FALSE(f.window->close());
        ASSERT_NE(f.window->closeQuestion(), nullptr);
        f.window->closeQuestion()->button(QMessageBox::Yes)->click();
        QApplication::processEvents();
        EXPECT_FALSE(f.window->isVisible());
        EXPECT_FALSE(f.window->busy());
        EXPECT_EQ(FilesIn(f.folder), (QStringList{"a.wav", "b.wav"}));  // no partial target
        f.window.reset();
    }
}

TEST(WindowClose, InTheMiddleOfALoad) {
    WindowFixture f;
    QDir().mkpath(f.folder.filePath("music"));
    for (int i = 0; i < 2000; ++i) f.Copy("cli/tone.ogg", "music/" + std::to_string(i) + ".ogg");
    f.window->AddFolderContents(f.folder.filePath("music"));
    ASSERT_TRUE(f.window->busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.window->model().rowCount() > 0; }, 60000));

    EXPECT_TRUE(f.window->close());
    EXPECT_FALSE(f.window->busy());
    EXPECT_LT(f.window->model().rowCount(), 2000);  // stopped before the end
    f.window.reset();
}

}  // namespace
}  // namespace sonalto::ui
