#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include "settings/options_page_values.h"
#include "ui/options/options_page.h"

namespace sonalto::ui {

// "Loudness": what becomes of the ReplayGain fields of OGG, MP3 and FLAC targets (kept and moved by
// the level change, measured and written, or removed), album gains, and normalisation to a
// loudness under a true-peak ceiling.
class COptLoudnessPage : public OptionsPage {
    Q_OBJECT

  public:
    explicit COptLoudnessPage(const LoudnessPageValues& values, QWidget* parent = nullptr);

    LoudnessPageValues values() const { return values_; }

    QComboBox& replayGainList() { return *replayGain_; }
    QCheckBox& albumGainsCheck() { return *albumGains_; }
    QCheckBox& normalizeCheck() { return *normalize_; }
    QSpinBox& lufsBox() { return *lufs_; }
    QDoubleSpinBox& ceilingBox() { return *ceiling_; }

    std::optional<PageRefusal> OnKillActive() override;
    void OnApply() override;

  private:
    void TakeControlValues();
    void UpdateEnabled();

    LoudnessPageValues values_;
    QComboBox* replayGain_;
    QCheckBox* albumGains_;
    QCheckBox* normalize_;
    QSpinBox* lufs_;
    QDoubleSpinBox* ceiling_;
};

}  // namespace sonalto::ui
