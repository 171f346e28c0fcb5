/*
 * Presents the core's file list to Qt views as a flat table of rows and columns. Reads pass
 * through to the list, with status and reason texts worded by the core-text helpers. A change to
 * the rows is wrapped in the matching Qt notification: an insertion for new rows, a reset for
 * removals, a layout change for a sort. The list is held by reference, so it must outlive the
 * model.
 */
#include "ui/window/file_table_model.h"

#include <array>
#include <unordered_set>

#include "convert/batch.h"
#include "filelist/list_paths.h"
#include "ui/window/core_texts.h"

namespace sonalto::ui {
namespace {

// The headings' texts and alignments; the view sets the widths.
struct ColumnHeading {
    const char* title;
    Qt::Alignment alignment;
};

// Indexed by column number, so the order here must match the COLUMN_ constants. The titles are
// only marked for translation; headerData translates them when asked.
constexpr std::array<ColumnHeading, kListColumnCount> kHeadings = {{
    {QT_TRANSLATE_NOOP("sonalto::ui::FileTableModel", "Original Files"), Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("sonalto::ui::FileTableModel", "Length"), Qt::AlignRight},
    {QT_TRANSLATE_NOOP("sonalto::ui::FileTableModel", "Bit Rate"), Qt::AlignRight},
    {QT_TRANSLATE_NOOP("sonalto::ui::FileTableModel", "Freq."), Qt::AlignRight},
    {QT_TRANSLATE_NOOP("sonalto::ui::FileTableModel", "Channels"), Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("sonalto::ui::FileTableModel", "Status"), Qt::AlignLeft},
}};

}  // namespace

FileTableModel::FileTableModel(FileListModel& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

int FileTableModel::InsertEntryRow(FileEntry entry) {
    // A path already listed is refused before the view hears of a row.
    entry.sourcePath = NormalListPath(entry.sourcePath);
    // The path is normalised first, so two spellings that normalise alike count as one file.
    if (list_.FindRow(entry.sourcePath) >= 0) return -1;
    const int row = list_.rowCount();
    // Qt wants the first and last row, both inclusive, before the list grows. With 3 rows listed,
    // the new one is announced as 3 to 3.
    beginInsertRows(QModelIndex(), row, row);
    const int inserted = list_.InsertEntryRow(std::move(entry));
    endInsertRows();
    return inserted;
}

void FileTableModel::InsertEntryRows(std::vector<FileEntry> entries) {
    // Only entries not listed yet become rows; the view hears of them as one insertion.
    std::vector<FileEntry> fresh;
    // Catches repeats within the batch, which FindRow cannot see because none of the batch is in
    // the list yet. With b listed, the batch a, b, a leaves just one a.
    std::unordered_set<std::string> seen;
    for (FileEntry& entry : entries) {
        entry.sourcePath = NormalListPath(entry.sourcePath);
        if (list_.FindRow(entry.sourcePath) < 0 && seen.insert(entry.sourcePath).second) {
            fresh.push_back(std::move(entry));
        }
    }
    // With nothing fresh the last row would come before the first, which is no valid range for Qt.
    if (fresh.empty()) return;
    const int first = list_.rowCount();
    // The last row is inclusive: 5 rows listed and 3 fresh ones give 5 to 7.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(fresh.size()) - 1);
    for (FileEntry& entry : fresh) list_.InsertEntryRow(std::move(entry));
    endInsertRows();
}

void FileTableModel::SetStatus(int row, const std::string& status) {
    list_.SetStatus(row, status);
    const QModelIndex cell = index(row, COLUMN_STATUS);
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::ToolTipRole});
}

void FileTableModel::SetTargetPath(int row, const std::string& targetPath) {
    list_.SetTargetPath(row, targetPath);
}

void FileTableModel::ApplyResult(int row, const FileResult& result) {
    // Qualified, because the plain name would find this member function instead of the free one.
    sonalto::ApplyResult(list_, row, result);
    const QModelIndex cell = index(row, COLUMN_STATUS);
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::ToolTipRole});
}

void FileTableModel::SetReason(int row, std::vector<Reason> reasons) {
    list_.SetReason(row, std::move(reasons));
    const QModelIndex cell = index(row, COLUMN_STATUS);
    // data() adds the reasons to the tooltip, so that is the one role announced.
    emit dataChanged(cell, cell, {Qt::ToolTipRole});
}

void FileTableModel::RemoveRows(const std::vector<int>& rows) {
    // The rows may be scattered, so one reset replaces a run of separate removals. Views drop
    // their selection on a reset.
    beginResetModel();
    list_.RemoveRows(rows);
    endResetModel();
}

void FileTableModel::RemoveAllRows() {
    beginResetModel();
    list_.RemoveAllRows();
    endResetModel();
}

void FileTableModel::SortByColumn(int column) {
    // Must go out before the persistent indexes are read: selection models turn their selection
    // into persistent indexes on this signal.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::string> paths;
    paths.reserve(before.size());
    // Row numbers change in the sort but paths do not, and inserts keep them unique, so each path
    // finds its row again.
    for (const QModelIndex& index : before) paths.push_back(list_.entry(index.row()).sourcePath);
    list_.SortByColumn(column);
    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i) {
        after.push_back(
            index(list_.FindRow(paths[static_cast<std::size_t>(i)]), before[i].column()));
    }
    // The two lists match entry by entry. If path b moves from row 0 to row 1, its index follows,
    // and the selection stays on the same files.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int FileTableModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : list_.rowCount();
}

int FileTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kListColumnCount;
}

QVariant FileTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= list_.rowCount()) return {};
    switch (role) {
        case Qt::DisplayRole:
            if (index.column() == COLUMN_STATUS) {
                return StatusText(list_.entry(index.row()),
                                  list_.text(index.row(), index.column()));
            }
            return QString::fromStdString(list_.text(index.row(), index.column()));
        case Qt::ToolTipRole: {
            const FileEntry& entry = list_.entry(index.row());
            if (index.column() == COLUMN_NAME) return QString::fromStdString(entry.sourcePath);
            if (index.column() != COLUMN_STATUS) return {};
            // The whole status, which a narrow column may cut, and why a conversion failed.
            const QString status = StatusText(entry, list_.text(index.row(), COLUMN_STATUS));
            if (entry.reasons.empty()) return status.isEmpty() ? QVariant() : QVariant(status);
            const QString reason = ReasonsText(entry.reasons);
            return status.isEmpty() ? reason : status + QLatin1Char('\n') + reason;
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(kHeadings[index.column()].alignment | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant FileTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The range check also guards the indexing of kHeadings below.
    if (orientation != Qt::Horizontal || section < 0 || section >= kListColumnCount) return {};
    if (role == Qt::DisplayRole) return tr(kHeadings[section].title);
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(kHeadings[section].alignment | Qt::AlignVCenter);
    }
    return {};
}

}  // namespace sonalto::ui
