#pragma once

#include <QTreeView>
#include <vector>

#include "ui/window/file_table_model.h"

namespace sonalto::ui {

// The list view of the main window: six columns with their titles, widths and alignments,
// several rows selectable, the whole row selected, the selection visible without the focus, and
// a click on a heading sorting by that column.
class CFileListCtrl : public QTreeView {
    Q_OBJECT

  public:
    explicit CFileListCtrl(FileTableModel& model, QWidget* parent = nullptr);

    // The selected rows in list order.
    std::vector<int> SelectedRows() const;
    // Scrolls so the row is fully visible.
    void EnsureRowVisible(int row);
    // Sorts by the column in the given direction, as clicks on its heading would.
    void RestoreSort(int column, bool ascending);

    // The columns of fixed texts as wide as their widest text in the list's font; the file names
    // as wide as the statuses leave them; the statuses the rest.
    void FitColumns();
    int FittedWidth(int column) const;

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void OnHeaderClicked(int column);

    FileTableModel& model_;
};

}  // namespace sonalto::ui
