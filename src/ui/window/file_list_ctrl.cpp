#include "ui/window/file_list_ctrl.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <array>

#include "filelist/row_texts.h"
#include "ui/look/palette.h"
#include "ui/window/core_texts.h"

namespace sonalto::ui {
namespace {

// The file names' column, at the window's own font; it gives way to the statuses below.
constexpr int kNameWidth = 152;
constexpr int kNarrowestName = 110;
// Room a cell leaves around its text (the item's margins), and a heading around its text: the
// section's padding with the sort arrow's place on the right, so the arrow never covers the text.
constexpr int kCellMargin = 8;
constexpr int kHeadingPadding = 5;
constexpr int kSortArrowRoom = 14;

// The widest text each column of fixed texts shows, beside its heading.
QStringList WidestTexts(int column) {
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    switch (column) {
        case COLUMN_LENGTH:
            return {text(LengthText(999 * 60 + 59, 1))};
        case COLUMN_BIT_RATE:
            return {text(BitRateText(9999))};
        case COLUMN_FREQUENCY:
            return {text(FrequencyText(192000))};
        case COLUMN_CHANNELS:
            return {text(ChannelText(FORMAT_MP3, 0)), text(ChannelText(FORMAT_MP3, 1)),
                    text(ChannelText(FORMAT_MP3, 2)), text(ChannelText(FORMAT_MP3, 3))};
        case COLUMN_STATUS:
            // The common statuses fit; the long ones show whole in their tooltips.
            return {OutcomeText(FileOutcome::TargetExistsSkipped),
                    OutcomeText(FileOutcome::Failed)};
        default:
            return {};
    }
}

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
    // A long file name keeps its extension: the middle gives way.
    setTextElideMode(Qt::ElideMiddle);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The list sits on the window's light artwork: its rows, both kinds, take the product's
    // paired colours whatever the desktop's theme, and the selection stays as visible without
    // the focus as with it.
    setPalette(ProductPalette());
    // The heading and the scroll bars too: the list's style sheet keeps the palette from reaching
    // them, and the sort mark would take a dark theme's light colour on the light heading.
    header()->setPalette(ProductPalette());
    verticalScrollBar()->setPalette(ProductPalette());
    horizontalScrollBar()->setPalette(ProductPalette());
    setAlternatingRowColors(true);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(
        PaletteStyleSheet(
            "QTreeView::item { padding: 2px 0px; }"
            "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
            " stop:0 {kHeadingTop}, stop:1 {kGradientBottom}); color: {kHeaderText}; border: none;"
            " border-right: 1px solid {kHeadingDivider}; border-bottom: 1px solid {kPanelEdge};"
            " padding: 3px {kSortArrowRoom}px 3px {kHeadingPadding}px; }")
            .replace(QLatin1String("{kSortArrowRoom}"), QString::number(kSortArrowRoom))
            .replace(QLatin1String("{kHeadingPadding}"), QString::number(kHeadingPadding)));

    QHeaderView* heading = header();
    // The status takes what the other columns leave of the viewport, whether or not the vertical
    // scroll bar shows, so no horizontal one is needed.
    heading->setStretchLastSection(true);
    heading->setSectionsMovable(false);
    heading->setSectionsClickable(true);
    heading->setSortIndicatorShown(false);
    FitColumns();
    connect(heading, &QHeaderView::sectionClicked, this, &CFileListCtrl::OnHeaderClicked);
    // Rows just added come into view, the last of them fully. Added after rows already there,
    // they are not in the order of the last sort, so the heading's sort mark goes.
    connect(&model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                if (first > 0) header()->setSortIndicatorShown(false);
                EnsureRowVisible(last);
            });
    setAccessibleName(tr("Files"));
    heading->setAccessibleName(tr("Columns"));
}

int CFileListCtrl::FittedWidth(int column) const {
    const QFontMetrics metrics(font());
    const QString heading = model_.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    int width = metrics.horizontalAdvance(heading) + kHeadingPadding + kSortArrowRoom;
    for (const QString& text : WidestTexts(column)) {
        width = std::max(width, metrics.horizontalAdvance(text) + kCellMargin);
    }
    return width;
}

void CFileListCtrl::FitColumns() {
    QHeaderView* heading = header();
    int fixed = 0;
    for (int column = COLUMN_LENGTH; column < COLUMN_STATUS; ++column) {
        heading->resizeSection(column, FittedWidth(column));
        fixed += heading->sectionSize(column);
    }
    // The room is the viewport beside a vertical scroll bar, shown or not.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int room = width() - frameWidth() * 2 - scrollBar;
    const int name = std::clamp(room - fixed - FittedWidth(COLUMN_STATUS), kNarrowestName,
                                std::max(kNameWidth, FittedWidth(COLUMN_NAME)));
    heading->resizeSection(COLUMN_NAME, name);
    heading->setMinimumSectionSize(std::min(heading->minimumSectionSize(), kNarrowestName));
}

void CFileListCtrl::changeEvent(QEvent* event) {
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange) {
        FitColumns();
    }
}

void CFileListCtrl::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    // Only a new width refits: the desktop repeats the same size when the window is mapped, and
    // that must not undo widths the user set.
    if (event->size().width() != event->oldSize().width()) FitColumns();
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
