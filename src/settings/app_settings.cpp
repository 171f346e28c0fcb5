/*
 * Moves the options between AppSettings and a QSettings store, driven by the setting table, whose
 * rows pair a stored name and a save group with a pointer to a member. The member's type selects
 * the branch for numbers, texts or tag records, so defaults, reading and writing share one list.
 * Construction applies the defaults, Load lays stored values over them and then corrects the
 * result, and Save writes the rows whose group is in its mask. Load, Save and CheckFirstRun each
 * open the store anew, so no handle is kept between calls.
 */
#include "settings/app_settings.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <type_traits>
#include <utility>

#include "settings/setting_table.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "tags/name_pattern.h"

namespace sonalto {
namespace {

constexpr int32_t kStereoChannels = 2;

void CorrectLevel(int32_t& percent) {
    if (percent < kMinLevelPercent) percent = kMinLevelPercent;
    if (percent > kMaxLevelPercent) percent = kMaxLevelPercent;
}

void CorrectChannelCount(int32_t& channels) {
    if (channels != 1 && channels != 2) channels = kStereoChannels;
}

void ReadField(const QSettings& store, const SettingRow& field, AppSettings& settings) {
    const QVariant value = store.value(field.name);
    std::visit(
        [&](auto member) {
            using Field = std::remove_reference_t<decltype(settings.*member)>;
            std::optional<Field> read;
            if constexpr (std::is_same_v<Field, int32_t>) {
                read = StoredInt32(value);
            } else if constexpr (std::is_same_v<Field, std::string>) {
                read = StoredText(value);
            } else {
                read = StoredTag(value);
            }
            // An absent value, or one the reader rejects, gives an empty optional and leaves the
            // field's default or earlier value.
            if (read) settings.*member = std::move(*read);
        },
        field.member);
}

void WriteField(QSettings& store, const SettingRow& field, const AppSettings& settings) {
    std::visit(
        [&](auto member) {
            const auto& current = settings.*member;
            using Field = std::remove_cvref_t<decltype(current)>;
            if constexpr (std::is_same_v<Field, int32_t>) {
                store.setValue(field.name, current);
            } else if constexpr (std::is_same_v<Field, std::string>) {
                store.setValue(field.name, QString::fromStdString(current));
            } else {
                const TagInfoBytes image = TagInfoToBytes(current);
                // QByteArray copies the bytes, so the stored value does not depend on the local
                // image.
                store.setValue(field.name, QByteArray(reinterpret_cast<const char*>(image.data()),
                                                      static_cast<qsizetype>(image.size())));
            }
        },
        field.member);
}

void ApplyDefault(const SettingRow& row, AppSettings& settings) {
    std::visit(
        [&](auto member) {
            auto& field = settings.*member;
            using Field = std::remove_reference_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, int32_t>) {
                field = row.defaultValue;
            } else if constexpr (std::is_same_v<Field, std::string>) {
                field = row.defaultText;
            } else {
                field = Field{};
            }
        },
        row.member);
}

}  // namespace

AppSettings::AppSettings() {
    for (const SettingRow& row : SettingTable()) ApplyDefault(row, *this);
}

AppSettings::AppSettings(std::filesystem::path storeFile) : AppSettings() {
    storeFile_ = std::move(storeFile);
}

std::filesystem::path AppSettings::StoreFile() const {
    return storeFile_.empty() ? UserStoreFile() : storeFile_;
}

std::filesystem::path AppSettings::UserStoreFile() {
    return UserStorePath();
}

bool AppSettings::StoreFileUsable() const {
    return UsableStoreFile(StoreFile());
}

void AppSettings::Load() {
    const auto store = OpenSettingsStore(storeFile_);
    // A file that cannot be read or parsed as a whole is not trusted value by value.
    if (!store || store->status() != QSettings::NoError) return;
    for (const SettingRow& field : SettingTable()) ReadField(*store, field, *this);
    // Runs after the whole table is read and also covers fields the store did not supply, so bad
    // values set before Load are replaced too.
    CorrectStoredValues(*this);
}

bool AppSettings::Save(int mask) const {
    // A mask with neither known bit, such as 1, is refused before the store is opened.
    if ((mask & (kSaveFolder | kSaveOptions)) == 0) return false;
    const auto store = OpenSettingsStore(storeFile_);
    if (!store || !store->isWritable() || store->status() == QSettings::AccessError) return false;
    for (const SettingRow& field : SettingTable()) {
        // Rows outside the mask are not set, so a save of the folder alone (mask 4) leaves the
        // stored options as they were.
        if ((mask & field.group) != 0) WriteField(*store, field, *this);
    }
    // QSettings replaces the file atomically, so a failed write leaves the old store whole.
    store->sync();
    return store->status() != QSettings::AccessError;
}

// Const for the record, yet it changes the store: the first successful call writes 0, so a later
// one finds it and returns false.
bool AppSettings::CheckFirstRun() const {
    const auto store = OpenSettingsStore(storeFile_);
    if (!store || store->status() != QSettings::NoError || !store->isWritable()) return true;
    // An absent marker, like any nonzero one, means this user has not run the program yet.
    const int32_t marker = StoredInt32(store->value(settings_keys::kFirstRun)).value_or(1);
    if (marker != 0) {
        store->setValue(settings_keys::kFirstRun, 0);
        store->sync();
    }
    return marker != 0;
}

// Changes the record in memory only; the store keeps its value until the next Save. Levels move to
// the nearer bound, whereas other fields fall back to one fixed value, and fields not named here,
// such as the bit rates, pass unchanged.
void CorrectStoredValues(AppSettings& settings) {
    // A plain range test would let 2 through, which is not among the offered modes; it becomes
    // joint stereo.
    if (settings.MP3ChannelMode != MP3_STEREO && settings.MP3ChannelMode != MP3_JOINT_STEREO &&
        settings.MP3ChannelMode != MP3_MONO) {
        settings.MP3ChannelMode = MP3_JOINT_STEREO;
    }
    if (settings.ID3v2Version != 3 && settings.ID3v2Version != 4) settings.ID3v2Version = 4;
    CorrectLevel(settings.AmplifyMP3Coeff);
    CorrectLevel(settings.AmplifyWAVCoeff);
    CorrectLevel(settings.AmplifyOGGCoeff);
    CorrectLevel(settings.AmplifyFLACCoeff);
    CorrectChannelCount(settings.WAVChannelNum);
    CorrectChannelCount(settings.OGGChannels);
    CorrectChannelCount(settings.FLACChannels);
    CorrectLevel(settings.AmplifyOpusCoeff);
    CorrectChannelCount(settings.OpusChannels);
    // A hand-edited pattern that cannot be read names targets as if there were none.
    if (NamePatternProblem(settings.NamePattern)) settings.NamePattern.clear();
    if (settings.PortableNames != 0 && settings.PortableNames != 1) settings.PortableNames = 1;
    // A count above the limit falls back to automatic, not to the maximum: 100 becomes 0, one job
    // per processor core, while 64 stays.
    if (settings.ConvertJobs < 0 || settings.ConvertJobs > AppSettings::kMaxConvertJobs) {
        settings.ConvertJobs = 0;
    }
    if (settings.ReplayGainOpt < REPLAYGAIN_KEEP || settings.ReplayGainOpt > REPLAYGAIN_DROP) {
        settings.ReplayGainOpt = REPLAYGAIN_KEEP;
    }
    if (settings.NormalizeLufs < AppSettings::kMinNormalizeLufs ||
        settings.NormalizeLufs > AppSettings::kMaxNormalizeLufs) {
        settings.NormalizeLufs = -18;
    }
    // In tenths of a dBTP: -90 to 0 is kept, while 5 (+0.5 dBTP) becomes -10, which is -1.0 dBTP.
    if (settings.TruePeakCeiling < AppSettings::kMinTruePeakCeiling ||
        settings.TruePeakCeiling > 0) {
        settings.TruePeakCeiling = -10;
    }
}

}  // namespace sonalto
