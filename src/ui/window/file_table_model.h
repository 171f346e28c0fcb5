#pragma once

#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "convert/file_result.h"
#include "filelist/file_list_model.h"

namespace sonalto::ui {

// The file list's rows as Qt sees them: a thin adapter over the core's FileListModel, which
// holds the rows, their texts and the sort. Every change to the rows goes through here, so the
// view hears of it.
class FileTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit FileTableModel(FileListModel& list, QObject* parent = nullptr);

    FileListModel& list() { return list_; }
    const FileListModel& list() const { return list_; }

    // Appends a row for an entry that is not listed yet; -1 when it is.
    int InsertEntryRow(FileEntry entry);
    // Appends the rows of entries not listed yet, in order, as one change.
    void InsertEntryRows(std::vector<FileEntry> entries);
    void SetStatus(int row, const std::string& status);
    void SetTargetPath(int row, const std::string& targetPath);
    // A finished conversion's status, target and reason, as the engine words them.
    void ApplyResult(int row, const FileResult& result);
    // The status cell's tooltip: why the conversion failed, or its warnings.
    void SetReason(int row, std::vector<Reason> reasons);
    void RemoveRows(const std::vector<int>& rows);
    void RemoveAllRows();
    // Sorts by the column (a second call on the same column reverses the order).
    void SortByColumn(int column);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    FileListModel& list_;
};

}  // namespace sonalto::ui
