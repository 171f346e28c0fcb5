#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>
#include <functional>
#include <span>
#include <vector>

#include "settings/encoding_choices.h"
#include "settings/options_page_values.h"
#include "ui/options/amplify_group.h"
#include "ui/options/options_page.h"
#include "ui/options/tag_group.h"

namespace sonalto::ui {

// One concrete preset of a page: the parameter (bit rate or sample width), sample rate and
// channel choice it sets.
struct EncodingPreset {
    QString text;
    int32_t parameter;
    int32_t sampleRate;
    int32_t channelChoice;
};

// What an encoding page offers.
struct EncodingPageSetup {
    std::vector<EncodingPreset> presets;  // between "Auto" and "Custom"
    QString parameterLabel;               // "&Bit Rate:" or "&Bits:"
    std::span<const int32_t> parameters;
    QString parameterFormat;  // the item text, the number for %1
    std::span<const int32_t> sampleRates;
    QStringList channelTexts;  // in channel-choice order
    AmplifyGroup::Arrows arrows;
    // The encoder's quality mode, offered beside the bit rate when `qualities` is not empty.
    std::span<const int32_t> qualities = {};
    std::function<QString(int32_t)> qualityText = {};  // the item text of a quality
};

// The values an encoding page edits, in the form every target format shares.
struct EncodingValues {
    bool autoParams = true;
    int32_t parameter = 0;  // bit rate in kbit/s, or bits per sample
    int32_t sampleRate = 0;
    int32_t channelChoice = 0;
    AmplifyValues level;
    bool qualityMode = false;  // the quality list rather than the parameter list
    int32_t quality = 0;
};

// The MP3, OGG and WAV pages: a preset list ("Auto", concrete presets, "Custom"), the lists of
// the parameter and the sample rate, the channel buttons, the level change and, for tagged
// formats, the tag choice. Pages of encoders with a quality mode have a "Bit rate" / "Quality"
// pair of buttons before the bit-rate and quality lists, of which only the chosen one is
// enabled. "Auto" lets the source decide and disables the lists, the pair and the channels;
// changing any of them by hand selects "Custom"; a preset names a bit rate and so chooses the
// bit-rate mode.
class EncodingPage : public OptionsPage {
    Q_OBJECT

  public:
    static constexpr int kAutoPreset = 0;
    // The ids of the mode buttons.
    static constexpr int kBitRateMode = 0;
    static constexpr int kQualityMode = 1;

    QComboBox& presetList() { return *presets_; }
    QComboBox& parameterList() { return *parameters_; }
    QComboBox& sampleRateList() { return *sampleRates_; }
    QButtonGroup& channelButtons() { return *channels_; }
    // Null on a page without a quality mode.
    QButtonGroup* modeButtons() { return modes_; }
    QComboBox* qualityList() { return qualities_; }
    AmplifyGroup& amplifyGroup() { return *amplify_; }

    std::optional<PageRefusal> OnKillActive() override;
    void OnApply() override;

  protected:
    EncodingPage(const EncodingValues& values, EncodingPageSetup setup, QWidget* parent);

    // Builds the controls; `tagGroup`, `channelExtra` (under the channel buttons) and
    // `levelExtra` (under the level change) may be null. Call once from the derived constructor;
    // returns the page's layout.
    QVBoxLayout* Build(TagGroup* tagGroup, QWidget* channelExtra, QWidget* levelExtra = nullptr);
    // The limits the parameter list keeps to at a sample rate and channel choice.
    virtual BitRateLimits ParameterLimits(int32_t sampleRate, int32_t channelChoice) const;
    // The user chose an item of the parameter list (`rateList` false) or the sample-rate list.
    virtual void OnListChosen(bool rateList) = 0;
    // The user clicked a channel button.
    virtual void OnChannelClicked() = 0;

    // Takes the channel choice and the level from the controls.
    void TakeControlValues();
    // Shows the page's channel choice and level in the controls.
    void ShowValues();
    void SelectCustom();
    // The bit-rate pages' rule: the chosen pair kept within `ParameterLimits`, "Custom", and the
    // pair stored.
    void KeepParameterWithinLimits();

    EncodingValues values_;
    EncodingPageSetup setup_;

  private:
    void OnPresetChosen(int index);
    void OnModeClicked(int mode);
    void OnQualityChosen();
    void SetParametersEnabled(bool enabled);
    // Adds the parameter row, or the bit-rate / quality pair, to the parameter box.
    void AddParameterRows(QFormLayout& form);

    QComboBox* presets_ = nullptr;
    QComboBox* parameters_ = nullptr;
    QComboBox* sampleRates_ = nullptr;
    QButtonGroup* channels_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    QComboBox* qualities_ = nullptr;
    std::vector<QWidget*> channelWidgets_;
    AmplifyGroup* amplify_ = nullptr;
    int customIndex_ = 0;
};

}  // namespace sonalto::ui
