#include "ui/window/window_memory.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>

#include "ui/window/file_list_ctrl.h"

namespace sonalto::ui {
namespace {

// Moves `rect` into `area` along one axis; a rect larger than the area keeps its start edge in.
int Clamp(int start, int length, int areaStart, int areaLength) {
    const int last = areaStart + areaLength - length;
    return std::max(areaStart, std::min(start, last));
}

bool IsExistingFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

}  // namespace

QPoint PlaceOnScreens(const QRect& wanted, const QList<QRect>& areas, const QRect& fallback) {
    const QRect* best = nullptr;
    qint64 bestShown = 0;
    for (const QRect& area : areas) {
        const QRect shown = area.intersected(wanted);
        const qint64 size = shown.isEmpty() ? 0 : qint64(shown.width()) * shown.height();
        if (size > bestShown) {
            bestShown = size;
            best = &area;
        }
    }
    if (best == nullptr) {
        return {fallback.x() + (fallback.width() - wanted.width()) / 2,
                fallback.y() + (fallback.height() - wanted.height()) / 2};
    }
    return {Clamp(wanted.x(), wanted.width(), best->x(), best->width()),
            Clamp(wanted.y(), wanted.height(), best->y(), best->height())};
}

QString FirstBrowseFolder() {
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    return IsExistingFolder(music) ? music : QDir::homePath();
}

QString BrowseStartFolder(const QString& remembered) {
    return IsExistingFolder(remembered) ? remembered : FirstBrowseFolder();
}

WindowMemory::WindowMemory(QWidget& window, CFileListCtrl& list, const FileTableModel& model,
                           std::filesystem::path storeFile)
    : window_(window), list_(list), model_(model), storeFile_(std::move(storeFile)) {}

void WindowMemory::Restore() {
    state_ = WindowState::Load(storeFile_);
    sortPending_ = state_.SortColumn >= 0 && state_.SortColumn < list_.header()->count();

    if (state_.WindowX && state_.WindowY) {
        QList<QRect> areas;
        for (const QScreen* screen : QGuiApplication::screens()) {
            areas.push_back(screen->availableGeometry());
        }
        const QScreen* primary = QGuiApplication::primaryScreen();
        const QRect fallback = primary != nullptr ? primary->availableGeometry() : QRect();
        window_.move(PlaceOnScreens(QRect(QPoint(*state_.WindowX, *state_.WindowY), window_.size()),
                                    areas, fallback));
    }
}

void WindowMemory::RestoreColumns() {
    if (columnsRestored_) return;
    columnsRestored_ = true;
    QHeaderView* heading = list_.header();
    ownWidths_.clear();
    for (int column = 0; column < heading->count(); ++column) {
        ownWidths_.push_back(heading->sectionSize(column));
    }
    if (state_.ColumnWidths.size() != ownWidths_.size()) return;
    // No column wider than the list, none narrower than the header lets the user make it; the
    // last one takes what the others leave.
    const int widest = std::max(list_.width(), heading->minimumSectionSize());
    for (int column = 0; column + 1 < heading->count(); ++column) {
        heading->resizeSection(column, std::clamp(int(state_.ColumnWidths[std::size_t(column)]),
                                                  heading->minimumSectionSize(), widest));
    }
}

void WindowMemory::ApplyRememberedSort() {
    if (!sortPending_ || model_.list().rowCount() == 0) return;
    sortPending_ = false;
    // The user sorted in this run already: that sort stands.
    if (model_.list().sortColumn() >= 0) return;
    list_.RestoreSort(state_.SortColumn, state_.SortAscending != 0);
}

bool WindowMemory::Save() {
    // A window never shown has no place or widths of its own: the stored ones stay.
    if (columnsRestored_) {
        const QPoint corner = window_.pos();
        state_.WindowX = corner.x();
        state_.WindowY = corner.y();
        QHeaderView* heading = list_.header();
        std::vector<int32_t> widths;
        for (int column = 0; column < heading->count(); ++column) {
            widths.push_back(heading->sectionSize(column));
        }
        if (widths == ownWidths_) widths.clear();
        state_.ColumnWidths = widths;
    }
    // A run that never sorted and never applied the remembered sort keeps it for the next run.
    if (model_.list().sortColumn() >= 0) {
        state_.SortColumn = model_.list().sortColumn();
        state_.SortAscending = model_.list().sortAscending() ? 1 : 0;
    }
    return state_.Save(storeFile_);
}

QString WindowMemory::addFilesFolder() const {
    return QString::fromStdString(state_.AddFilesFolder);
}

void WindowMemory::SetAddFilesFolder(const QString& folder) {
    state_.AddFilesFolder = folder.toStdString();
    // Only this value changes on disk: the rest waits for the window to close.
    WindowState stored = WindowState::Load(storeFile_);
    stored.AddFilesFolder = state_.AddFilesFolder;
    stored.Save(storeFile_);
}

}  // namespace sonalto::ui
