/*
 * Loads and saves the window's position, column widths, sort and last folder in a group of their
 * own within the settings store. Both directions open the store through the same helper, so they
 * use the same file and group. Loading starts from the defaults and replaces only what reads back
 * well; saving removes the keys of values that are not known, so that old ones do not return.
 */
#include "settings/window_state.h"

#include <QString>
#include <QStringList>

#include "settings/setting_table.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace sonalto {
namespace {

namespace keys = settings_keys;

// Widths are stored as one text, "152,55,70", so a list is never half read.
std::vector<int32_t> ParseWidths(const QVariant& value) {
    std::vector<int32_t> widths;
    const std::optional<std::string> text = StoredText(value);
    if (!text || text->empty()) return widths;
    for (const QString& part : QString::fromStdString(*text).split(QLatin1Char(','))) {
        const std::optional<int32_t> width = ParseInt32(part.trimmed().toStdString());
        // One bad part discards the whole list: "152,,70" has an empty middle part and "152,0,70"
        // a zero, and both give no widths.
        if (!width || *width <= 0) return {};
        widths.push_back(*width);
    }
    return widths;
}

QString WidthsText(const std::vector<int32_t>& widths) {
    QStringList parts;
    for (const int32_t width : widths) parts.push_back(QString::number(width));
    return parts.join(QLatin1Char(','));
}

std::unique_ptr<QSettings> OpenWindowGroup(const std::filesystem::path& storeFile) {
    auto store = OpenSettingsStore(storeFile);
    if (!store) return store;
    // The store arrives with its options group open. Without ending it, the window group would be
    // nested inside and its keys would show up among the options.
    store->endGroup();
    store->beginGroup(keys::kWindowGroup);
    return store;
}

}  // namespace

WindowState WindowState::Load(const std::filesystem::path& storeFile) {
    WindowState state;
    const auto store = OpenWindowGroup(storeFile);
    // A store that is refused, unreadable or malformed gives the plain defaults.
    if (!store || store->status() != QSettings::NoError) return state;
    const std::optional<int32_t> x = StoredInt32(store->value(keys::kWindowX));
    const std::optional<int32_t> y = StoredInt32(store->value(keys::kWindowY));
    // A corner is a pair or nothing.
    if (x && y) {
        state.WindowX = x;
        state.WindowY = y;
    }
    state.ColumnWidths = ParseWidths(store->value(keys::kColumnWidths));
    // A negative or missing column leaves the default of -1, and the direction is then not read,
    // as it means nothing without a column.
    if (const auto column = StoredInt32(store->value(keys::kSortColumn)); column && *column >= 0) {
        state.SortColumn = *column;
        // A missing or unreadable direction counts as 1, ascending.
        state.SortAscending = StoredInt32(store->value(keys::kSortAscending)).value_or(1) != 0;
    }
    state.AddFilesFolder = StoredText(store->value(keys::kAddFilesFolder)).value_or(std::string());
    return state;
}

bool WindowState::Save(const std::filesystem::path& storeFile) const {
    const auto store = OpenWindowGroup(storeFile);
    if (!store || !store->isWritable() || store->status() == QSettings::AccessError) return false;
    if (WindowX && WindowY) {
        store->setValue(keys::kWindowX, *WindowX);
        store->setValue(keys::kWindowY, *WindowY);
    } else {
        // Both keys go even when one coordinate is known, since loading accepts only a pair.
        store->remove(keys::kWindowX);
        store->remove(keys::kWindowY);
    }
    if (ColumnWidths.empty()) {
        store->remove(keys::kColumnWidths);
    } else {
        store->setValue(keys::kColumnWidths, WidthsText(ColumnWidths));
    }
    if (SortColumn >= 0) {
        store->setValue(keys::kSortColumn, SortColumn);
        store->setValue(keys::kSortAscending, SortAscending != 0 ? 1 : 0);
    } else {
        store->remove(keys::kSortColumn);
        store->remove(keys::kSortAscending);
    }
    store->setValue(keys::kAddFilesFolder, QString::fromStdString(AddFilesFolder));
    // QSettings may delay its writes. Syncing now makes the status below tell whether this save
    // reached the file.
    store->sync();
    return store->status() != QSettings::AccessError;
}

}  // namespace sonalto
