#include "ui/window/file_table_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "filelist/file_list_model.h"

namespace sonalto::ui {
namespace {

FileEntry EntryFor(const std::string& path) {
    FileEntry entry;
    entry.sourcePath = path;
    entry.format = FORMAT_WAV;
    entry.sampleRate = 44100;
    entry.channels = 2;
    return entry;
}

// Qt's model tester watches every change the adapter announces and fails on one that does not
// match what the rows became.
TEST(FileTableModel, EveryChangeItAnnouncesMatchesTheRows) {
    FileListModel list;
    FileTableModel model(list);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    EXPECT_EQ(model.InsertEntryRow(EntryFor("/music/a.wav")), 0);
    // A path already listed, spelt differently, is refused without a row being announced.
    EXPECT_EQ(model.InsertEntryRow(EntryFor("/music/./a.wav")), -1);
    EXPECT_EQ(inserted.count(), 1);

    model.InsertEntryRows({EntryFor("/music/b.wav"), EntryFor("/music/a.wav"),
                           EntryFor("/music/c.wav"), EntryFor("/music/b.wav")});
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(inserted.count(), 2);

    model.SetStatus(1, "Converting...");
    model.SortByColumn(0);
    model.RemoveRows({0, 2});
    EXPECT_EQ(model.rowCount(), 1);
    model.RemoveAllRows();
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace sonalto::ui
