#include "ui/window/file_list_ctrl.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>
#include <array>

#include "ui/look/palette.h"

namespace sonalto::ui {
namespace {

// The columns' widths in pixels, in column order.
constexpr std::array<int, kListColumnCount> kColumnWidths = {152, 55, 70, 70, 60, 145};

}  // namespace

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
    setStyleSheet(PaletteStyleSheet(
        "QTreeView::item { padding: 2px 0px; }"
        "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 {kHeadingTop}, stop:1 {kGradientBottom}); color: {kHeaderText}; border: none;"
        " border-right: 1px solid {kHeadingDivider}; border-bottom: 1px solid {kPanelEdge};"
        " padding: 3px 5px; }"));

    QHeaderView* heading = header();
    heading->setStretchLastSection(false);
    heading->setSectionsMovable(false);
    heading->setSectionsClickable(true);
    heading->setSortIndicatorShown(false);
    for (int column = 0; column < kListColumnCount; ++column) {
        heading->resizeSection(column, kColumnWidths[column]);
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

void CFileListCtrl::RestoreSort(int column, bool ascending) {
    // A new column sorts ascending first; a second click reverses it.
    OnHeaderClicked(column);
    if (model_.list().sortAscending() != ascending) OnHeaderClicked(column);
}

void CFileListCtrl::EnsureRowVisible(int row) {
    scrollTo(model_.index(row, 0), QAbstractItemView::EnsureVisible);
}

}  // namespace sonalto::ui
