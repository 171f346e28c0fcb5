/*
 * Drives the add and convert progress dialogs with no run behind them: keys, clicks and close
 * requests go in, and the cancelled flag, visibility, size and accessible texts are read back.
 * Cancelling only raises a flag and a signal; the dialog stays up until Finish() takes it down, so
 * the tests that cancel check visibility as well.
 */
#include "ui/runs/progress_dialogs.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace sonalto::ui {
namespace {

TEST(ProgressDialogs, CancelOnlySetsTheFlagAndEscDoesNothing) {
    QWidget owner;
    owner.resize(699, 538);
    owner.show();
    CConvertProgressDlg dialog(&owner);
    dialog.show();
    QSignalSpy cancel(&dialog, &ProgressDialog::cancelRequested);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.cancelled());

    dialog.findChild<QPushButton*>()->click();
    EXPECT_TRUE(dialog.cancelled());
    EXPECT_TRUE(dialog.isVisible());  // the run's owner closes it
    // A second click must not ask again. The spy has listened since before the Escape key, so a
    // count of one also shows that Escape sent no request.
    dialog.findChild<QPushButton*>()->click();
    EXPECT_EQ(cancel.count(), 1);
    dialog.Finish();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ProgressDialogs, ACloseRequestWhileRunningCountsAsCancel) {
    CAddProgressDlg dialog(nullptr);
    dialog.show();
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.cancelled());

    // A dialog of a new run starts uncancelled.
    CAddProgressDlg next(nullptr);
    EXPECT_FALSE(next.cancelled());
}

TEST(ProgressDialogs, SizedAsTheirTemplatesCentredOnTheOwner) {
    QWidget owner;
    owner.setGeometry(100, 100, 699, 538);
    owner.show();
    CAddProgressDlg add(&owner);
    CConvertProgressDlg convert(&owner);
    EXPECT_EQ(add.size(), QSize(480, 101));
    EXPECT_EQ(convert.size(), QSize(480, 154));
    convert.show();
    // Both centres come from frameGeometry(), so a window frame, where the platform draws one,
    // counts on both sides.
    EXPECT_EQ(convert.frameGeometry().center(), owner.frameGeometry().center());
    EXPECT_EQ(convert.FileBarWidth(), 459);
}

TEST(ProgressDialogs, TextsAndBarsAreReadByScreenReaders) {
    CConvertProgressDlg dialog(nullptr);
    dialog.SetFileText("Converting a.ogg...40%");
    dialog.SetFileBar(40, 100);
    dialog.SetBatchText("Converting 1 of 3 file(s) to WAV...");
    dialog.SetBatchBar(1, 3);
    dialog.show();
    QStringList names;
    for (QLabel* text : dialog.findChildren<QLabel*>()) {
        names << QAccessible::queryAccessibleInterface(text)->text(QAccessible::Name);
    }
    EXPECT_TRUE(names.contains("Converting a.ogg...40%"));
    EXPECT_TRUE(names.contains("Converting 1 of 3 file(s) to WAV..."));
    std::vector<std::pair<QString, int>> bars;
    for (QProgressBar* bar : dialog.findChildren<QProgressBar*>()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
        EXPECT_EQ(face->role(), QAccessible::ProgressBar);
        bars.emplace_back(face->text(QAccessible::Name),
                          face->valueInterface()->currentValue().toInt());
    }
    // The comparison is ordered, so findChildren() has to meet the file bar before the batch bar.
    // The values are the raw positions set above: 1 of 3 reads as 1, not as 33 percent.
    EXPECT_EQ(bars,
              (std::vector<std::pair<QString, int>>{{"File progress", 40}, {"Batch progress", 1}}));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&dialog)->text(QAccessible::Name),
              "Converting");
}

}  // namespace
}  // namespace sonalto::ui
