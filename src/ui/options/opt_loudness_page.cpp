/*
 * Edits the ReplayGain and loudness normalisation settings through a private copy, values_. The
 * constructor fills the controls from that copy and lays them out in two groups. Later edits stay
 * in the controls until OnKillActive or OnApply runs TakeControlValues, so values() shows the
 * state of the last such call. UpdateEnabled runs beside this and changes which controls can be
 * used, not what they hold.
 */
#include "ui/options/opt_loudness_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "settings/app_settings.h"

namespace sonalto::ui {

COptLoudnessPage::COptLoudnessPage(const LoudnessPageValues& values, QWidget* parent)
    : OptionsPage(parent), values_(values) {
    replayGain_ = new QComboBox(this);
    replayGain_->addItem(tr("Keep the source's, moved by the level change"), REPLAYGAIN_KEEP);
    replayGain_->addItem(tr("Measure and write"), REPLAYGAIN_WRITE);
    replayGain_->addItem(tr("Remove"), REPLAYGAIN_DROP);
    // findData returns -1 for a stored code that no item carries; the list then shows its first
    // item, and the next TakeControlValues stores that item's code.
    const int index = replayGain_->findData(values_.replayGain);
    replayGain_->setCurrentIndex(index < 0 ? 0 : index);
    albumGains_ = new QCheckBox(tr("&Album gains too (an album is the files of one folder)"), this);
    albumGains_->setChecked(values_.albumGains);

    normalize_ = new QCheckBox(tr("&Normalize loudness to"), this);
    normalize_->setChecked(values_.normalize);
    lufs_ = new QSpinBox(this);
    lufs_->setRange(AppSettings::kMinNormalizeLufs, AppSettings::kMaxNormalizeLufs);
    lufs_->setSuffix(tr(" LUFS"));
    lufs_->setValue(values_.normalizeLufs);
    lufs_->setMinimumWidth(110);
    ceiling_ = new QDoubleSpinBox(this);
    ceiling_->setDecimals(1);
    ceiling_->setSingleStep(0.1);
    // The setting counts tenths of a dB while the box shows whole units: a stored -15 appears as
    // -1.5. The range must come before the value, because a new QDoubleSpinBox starts at 0 and
    // would clamp a negative ceiling to 0.
    ceiling_->setRange(AppSettings::kMinTruePeakCeiling / 10.0, 0.0);
    ceiling_->setSuffix(tr(" dBTP"));
    ceiling_->setValue(values_.truePeakCeiling / 10.0);
    ceiling_->setMinimumWidth(110);

    auto* tagBox = new QGroupBox(tr("ReplayGain tags (OGG, MP3 and FLAC)"), this);
    auto* tagGrid = new QGridLayout(tagBox);
    tagGrid->setHorizontalSpacing(8);
    tagGrid->setVerticalSpacing(7);
    auto* tagLabel = new QLabel(tr("&ReplayGain:"), tagBox);
    tagLabel->setBuddy(replayGain_);
    tagGrid->addWidget(tagLabel, 0, 0);
    tagGrid->addWidget(replayGain_, 0, 1, Qt::AlignLeft);
    tagGrid->addWidget(albumGains_, 1, 0, 1, 2);
    auto* tagHint = new QLabel(
        tr("Gains are measured (EBU R128) on what each target holds, against -18 LUFS."), tagBox);
    tagHint->setWordWrap(true);
    tagGrid->addWidget(tagHint, 2, 0, 1, 2);
    tagGrid->setColumnStretch(1, 1);

    auto* levelBox = new QGroupBox(tr("Normalization"), this);
    auto* levelGrid = new QGridLayout(levelBox);
    levelGrid->setHorizontalSpacing(8);
    levelGrid->setVerticalSpacing(7);
    auto* ceilingLabel = new QLabel(tr("True peak &under:"), levelBox);
    ceilingLabel->setBuddy(ceiling_);
    levelGrid->addWidget(normalize_, 0, 0);
    levelGrid->addWidget(lufs_, 0, 1, Qt::AlignLeft);
    levelGrid->addWidget(ceilingLabel, 1, 0);
    levelGrid->addWidget(ceiling_, 1, 1, Qt::AlignLeft);
    auto* levelHint =
        new QLabel(tr("Each file, or each album with album gains, is brought to this loudness. "
                      "Where its true peak would pass the ceiling the gain is lowered, and the "
                      "file's result says so."),
                   levelBox);
    levelHint->setWordWrap(true);
    levelHint->setMinimumWidth(380);
    levelGrid->addWidget(levelHint, 2, 0, 1, 2);
    levelGrid->setColumnStretch(1, 1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(10);
    page->addWidget(tagBox);
    page->addWidget(levelBox);
    page->addStretch(1);

    connect(replayGain_, &QComboBox::activated, this, &COptLoudnessPage::UpdateEnabled);
    connect(normalize_, &QCheckBox::toggled, this, &COptLoudnessPage::UpdateEnabled);
    // The list's activated signal reports user picks only, and nothing was connected while the
    // controls were filled, so the first enabled state has to be set by hand.
    UpdateEnabled();
}

// Leaving the page is never refused: the lists and boxes limit what can be entered, so there is
// nothing to check here.
std::optional<PageRefusal> COptLoudnessPage::OnKillActive() {
    TakeControlValues();
    return std::nullopt;
}

void COptLoudnessPage::OnApply() {
    TakeControlValues();
}

void COptLoudnessPage::TakeControlValues() {
    // Greyed controls are read as well, so a loudness figure survives while normalisation is
    // switched off.
    values_.replayGain = replayGain_->currentData().toInt();
    values_.albumGains = albumGains_->isChecked();
    values_.normalize = normalize_->isChecked();
    values_.normalizeLufs = lufs_->value();
    // Back to tenths, rounded: a product that lands just beside a whole number would lose a tenth
    // under a plain cast. A shown -1.5 is stored as -15.
    values_.truePeakCeiling = static_cast<int32_t>(std::lround(ceiling_->value() * 10.0));
}

// Album gains matter to written gains and to normalisation; the level figures to the latter.
void COptLoudnessPage::UpdateEnabled() {
    const bool normalize = normalize_->isChecked();
    // With normalisation off, "Keep" and "Remove" grey the album box and "Measure and write" frees
    // it; with normalisation on it is free under all three.
    albumGains_->setEnabled(normalize || replayGain_->currentData().toInt() == REPLAYGAIN_WRITE);
    lufs_->setEnabled(normalize);
    ceiling_->setEnabled(normalize);
}

}  // namespace sonalto::ui
