/*
 * Opens the QSettings store that holds the program's options and turns its loosely typed values
 * into checked ones. Opening checks the path first, then builds the store, turns the fallbacks off
 * and enters a group, so the keys a caller uses are relative to that group. The typed readers work
 * on a QVariant the caller has already fetched and give nothing when its type or content does not
 * fit.
 */
#include "settings/settings_store.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include "settings/setting_table.h"
#include "settings/settings_keys.h"

namespace sonalto {

std::filesystem::path UserStorePath() {
    // Where QSettings puts the native per-user file on Linux: the XDG config folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::filesystem::path(QFile::encodeName(folder).toStdString()) /
           settings_keys::kOrganisation / (std::string(settings_keys::kApplication) + ".conf");
}

bool UsableStoreFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // The status follows symbolic links, so a link is judged by what it points to, and a dangling
    // one counts as absent.
    return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

std::unique_ptr<QSettings> OpenSettingsStore(const std::filesystem::path& file) {
    std::unique_ptr<QSettings> store;
    // This check has to come before the store is built, because QSettings may read the file as
    // soon as it is constructed.
    if (!UsableStoreFile(file.empty() ? UserStorePath() : file)) return store;
    if (file.empty()) {
        // On Linux the native format is an INI file under the XDG config folder.
        store =
            std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                        settings_keys::kOrganisation, settings_keys::kApplication);
    } else {
        store = std::make_unique<QSettings>(QFile::decodeName(file.c_str()), QSettings::IniFormat);
    }
    store->setFallbacksEnabled(false);
    // The group is still open on return. A caller that wants another group must end this one
    // first, or its own would be nested inside.
    store->beginGroup(settings_keys::kGroup);
    return store;
}

// All accepted types go through text, so one parser checks the range: an unsigned 3000000000
// becomes "3000000000", does not fit and gives nothing instead of wrapping to a negative number.
std::optional<int32_t> StoredInt32(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QString:  // what an INI file gives back
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return ParseInt32(value.toString().toStdString());
        default:
            return std::nullopt;
    }
}

std::optional<std::string> StoredText(const QVariant& value) {
    // A missing key arrives as an invalid QVariant and is refused here. So is an unquoted INI text
    // with commas, which QSettings gives back as a string list.
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    std::string text = value.toString().toStdString();
    if (!StoredFolderFits(text)) return std::nullopt;
    return text;
}

std::optional<TagInfo> StoredTag(const QVariant& value) {
    if (value.typeId() != QMetaType::QByteArray) return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    // The span only points into `bytes`, which therefore has to live until the call returns.
    return TagInfoFromBytes(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size()));
}

}  // namespace sonalto
