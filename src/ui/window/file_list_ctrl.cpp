#include "ui/window/file_list_ctrl.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>
#include <array>
#include <unordered_set>

#include "filelist/list_paths.h"
#include "ui/look/palette.h"

namespace sonalto::ui {
namespace {

struct ColumnLook {
    const char* title;
    Qt::Alignment alignment;
    int width;
};

constexpr std::array<ColumnLook, kListColumnCount> kColumns = {{
    {"Original Files", Qt::AlignLeft, 152},
    {"Length", Qt::AlignRight, 55},
    {"Bit Rate", Qt::AlignRight, 70},
    {"Freq.", Qt::AlignRight, 70},
    {"Channels", Qt::AlignLeft, 60},
    {"Status", Qt::AlignLeft, 145},
}};

}  // namespace

FileTableModel::FileTableModel(FileListModel& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

int FileTableModel::InsertEntryRow(FileEntry entry) {
    const int row = list_.rowCount();
    beginInsertRows(QModelIndex(), row, row);
    const int inserted = list_.InsertEntryRow(std::move(entry));
    endInsertRows();
    return inserted;
}

void FileTableModel::InsertEntryRows(std::vector<FileEntry> entries) {
    // Only entries not listed yet become rows; the view hears of them as one insertion.
    std::vector<FileEntry> fresh;
    std::unordered_set<std::string> seen;
    for (FileEntry& entry : entries) {
        entry.sourcePath = NormalListPath(entry.sourcePath);
        if (list_.FindRow(entry.sourcePath) < 0 && seen.insert(entry.sourcePath).second) {
            fresh.push_back(std::move(entry));
        }
    }
    if (fresh.empty()) return;
    const int first = list_.rowCount();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(fresh.size()) - 1);
    for (FileEntry& entry : fresh) list_.InsertEntryRow(std::move(entry));
    endInsertRows();
}

void FileTableModel::SetStatus(int row, const std::string& status) {
    list_.SetStatus(row, status);
    const QModelIndex cell = index(row, COLUMN_STATUS);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void FileTableModel::SetTargetPath(int row, const std::string& targetPath) {
    list_.SetTargetPath(row, targetPath);
}

void FileTableModel::SetReason(int row, const std::string& reason) {
    list_.SetReason(row, reason);
    const QModelIndex cell = index(row, COLUMN_STATUS);
    emit dataChanged(cell, cell, {Qt::ToolTipRole});
}

void FileTableModel::RemoveRows(const std::vector<int>& rows) {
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
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::string> paths;
    paths.reserve(before.size());
    for (const QModelIndex& index : before) paths.push_back(list_.entry(index.row()).sourcePath);
    list_.SortByColumn(column);
    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i) {
        after.push_back(
            index(list_.FindRow(paths[static_cast<std::size_t>(i)]), before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int FileTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.rowCount();
}

int FileTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kListColumnCount;
}

QVariant FileTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= list_.rowCount()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(list_.text(index.row(), index.column()));
        case Qt::ToolTipRole: {
            const FileEntry& entry = list_.entry(index.row());
            if (index.column() == COLUMN_NAME) return QString::fromStdString(entry.sourcePath);
            if (index.column() == COLUMN_STATUS && !entry.reason.empty()) {
                return QString::fromStdString(entry.reason);
            }
            return {};
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(kColumns[index.column()].alignment | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant FileTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kListColumnCount) return {};
    if (role == Qt::DisplayRole) return tr(kColumns[section].title);
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(kColumns[section].alignment | Qt::AlignVCenter);
    }
    return {};
}

CFileListCtrl::CFileListCtrl(FileTableModel& model, QWidget* parent)
    : QTreeView(parent), model_(model) {
    setModel(&model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The selection stays as visible without the focus as with it.
    QPalette colours = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, palette::kSelection);
        colours.setColor(group, QPalette::HighlightedText, palette::kSelectionText);
        colours.setColor(group, QPalette::AlternateBase, palette::kAlternateRow);
    }
    setPalette(colours);
    setAlternatingRowColors(true);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(
        QStringLiteral("QTreeView::item { padding: 2px 0px; }"
                       "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                       " stop:0 #f9fafc, stop:1 #e3e8ef); color: #2d4259; border: none;"
                       " border-right: 1px solid #c6cfda; border-bottom: 1px solid #aebaca;"
                       " padding: 3px 5px; }"));

    QHeaderView* heading = header();
    heading->setStretchLastSection(false);
    heading->setSectionsMovable(false);
    heading->setSectionsClickable(true);
    heading->setSortIndicatorShown(false);
    for (int column = 0; column < kListColumnCount; ++column) {
        heading->resizeSection(column, kColumns[column].width);
    }
    connect(heading, &QHeaderView::sectionClicked, this, &CFileListCtrl::OnHeaderClicked);
}

void CFileListCtrl::OnHeaderClicked(int column) {
    model_.SortByColumn(column);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(
        column, model_.list().sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

std::vector<int> CFileListCtrl::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CFileListCtrl::EnsureRowVisible(int row) {
    scrollTo(model_.index(row, 0), QAbstractItemView::EnsureVisible);
}

}  // namespace sonalto::ui
