/*
 * Builds an encoding page and keeps its preset list, number lists, channel buttons and level in
 * step with `values_`. A derived constructor calls `Build`, which fills the controls from the
 * stored values before connecting any signal. After that, user choices run through the handlers,
 * which update `values_`, switch the preset to "Custom" or enable the controls that apply.
 * `OnKillActive` checks the level, and `OnApply` reads the remaining choices back into `values_`.
 */
#include "ui/options/encoding_page.h"

#include <QHBoxLayout>
#include <QRadioButton>

#include "ui/options/number_lists.h"

namespace sonalto::ui {

// No controls exist yet: `Build` calls the virtual `ParameterLimits`, which would not reach a
// derived override from this constructor. The spans in `setup` are not copies, so their arrays
// must still exist when `Build` reads them.
EncodingPage::EncodingPage(const EncodingValues& values, EncodingPageSetup setup, QWidget* parent)
    : OptionsPage(parent), values_(values), setup_(std::move(setup)) {}

QVBoxLayout* EncodingPage::Build(TagGroup* tagGroup, QWidget* channelExtra, QWidget* levelExtra) {
    presets_ = new QComboBox(this);
    presets_->addItem(tr("Auto"));
    int selected = -1;
    for (std::size_t i = 0; i < setup_.presets.size(); ++i) {
        const EncodingPreset& preset = setup_.presets[i];
        presets_->addItem(preset.text);
        // The first matching preset wins. Stored quality mode matches none, because presets name a
        // bit rate.
        if (selected < 0 && !values_.autoParams && !values_.qualityMode &&
            preset.parameter == values_.parameter && preset.sampleRate == values_.sampleRate &&
            preset.channelChoice == values_.channelChoice) {
            selected = presets_->count() - 1;
        }
    }
    presets_->addItem(tr("Custom"));
    // With three presets, "Auto" is 0, the presets are 1 to 3 and "Custom" is 4.
    customIndex_ = presets_->count() - 1;
    if (values_.autoParams) selected = kAutoPreset;
    presets_->setCurrentIndex(selected >= 0 ? selected : customIndex_);

    // A stored value in no list shows the nearest item the encoder takes with the rest.
    sampleRates_ = new QComboBox(this);
    AddNumberItems(*sampleRates_, setup_.sampleRates, tr("%1 Hz"));
    SelectNumber(*sampleRates_, NearestListItem(setup_.sampleRates, values_.sampleRate));
    parameters_ = new QComboBox(this);
    AddNumberItems(*parameters_, setup_.parameters, setup_.parameterFormat);
    // The limits depend on the rate actually shown, so the sample-rate list must have its
    // selection before this.
    const BitRateLimits limits =
        ParameterLimits(SelectedNumber(*sampleRates_).value_or(0), values_.channelChoice);
    SelectNumber(*parameters_, NearestListItem(setup_.parameters, values_.parameter, limits));

    auto* parameterBox = new QGroupBox(tr("Parameters"), this);
    auto* form = new QFormLayout(parameterBox);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setHorizontalSpacing(10);
    form->addRow(tr("Sample &Frequency:"), sampleRates_);
    AddParameterRows(*form);

    auto* channelBox = new QGroupBox(tr("Channels"), this);
    auto* channelLayout = new QVBoxLayout(channelBox);
    channels_ = new QButtonGroup(this);
    for (int choice = 0; choice < setup_.channelTexts.size(); ++choice) {
        auto* button = new QRadioButton(setup_.channelTexts[choice], channelBox);
        // The button's id is the channel choice itself, which lets `ShowValues` and
        // `TakeControlValues` use it without a lookup.
        channels_->addButton(button, choice);
        channelLayout->addWidget(button);
        // Only these buttons follow the preset's enabling; `channelExtra` is not among them.
        channelWidgets_.push_back(button);
    }
    if (channelExtra != nullptr) channelLayout->addWidget(channelExtra);
    channelLayout->addStretch(1);

    amplify_ = new AmplifyGroup(values_.level, setup_.arrows, this);

    auto* presetRow = new QHBoxLayout;
    auto* presetLabel = new QLabel(tr("&Encoding Options:"), this);
    presetLabel->setBuddy(presets_);
    presetRow->addWidget(presetLabel);
    presetRow->addWidget(presets_, 1);

    auto* parameterRow = new QHBoxLayout;
    parameterRow->setSpacing(10);
    parameterRow->addWidget(parameterBox, 3);
    parameterRow->addWidget(channelBox, 2);

    auto* lowerRow = new QHBoxLayout;
    lowerRow->setSpacing(10);
    // Without `levelExtra` this stays the row itself, so the level group goes straight into it;
    // otherwise it becomes a column that is added to the row at the end.
    QBoxLayout* levelColumn = lowerRow;
    if (levelExtra != nullptr) {
        levelColumn = new QVBoxLayout;
        levelColumn->setSpacing(10);
    }
    if (tagGroup != nullptr && levelExtra != nullptr) {
        // Beside a taller column the tag keeps its own height, level with the level change.
        auto* tagColumn = new QVBoxLayout;
        tagColumn->addWidget(tagGroup);
        tagColumn->addStretch(1);
        lowerRow->addLayout(tagColumn, 3);
        levelColumn->addWidget(amplify_);
    } else if (tagGroup != nullptr) {
        lowerRow->addWidget(tagGroup, 3);
        levelColumn->addWidget(amplify_, 2);
    } else {
        levelColumn->addWidget(amplify_);
    }
    if (levelExtra != nullptr) {
        levelColumn->addWidget(levelExtra);
        levelColumn->addStretch(1);
        lowerRow->addLayout(levelColumn, 2);
    }

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(10);
    page->addLayout(presetRow);
    page->addLayout(parameterRow);
    page->addLayout(lowerRow);
    page->addStretch(1);

    // `AddParameterRows` must have run by now, as both calls look at `modes_`.
    ShowValues();
    SetParametersEnabled(!values_.autoParams);

    connect(presets_, &QComboBox::activated, this, &EncodingPage::OnPresetChosen);
    connect(parameters_, &QComboBox::activated, this, [this] { OnListChosen(false); });
    connect(sampleRates_, &QComboBox::activated, this, [this] { OnListChosen(true); });
    connect(channels_, &QButtonGroup::idClicked, this, [this] { OnChannelClicked(); });
    if (modes_ != nullptr) {
        connect(modes_, &QButtonGroup::idClicked, this, &EncodingPage::OnModeClicked);
        connect(qualities_, &QComboBox::activated, this, &EncodingPage::OnQualityChosen);
    }
    return page;
}

void EncodingPage::AddParameterRows(QFormLayout& form) {
    // Without qualities, `modes_` and `qualities_` stay null, which is why other code tests
    // `modes_` before using either.
    if (setup_.qualities.empty()) {
        form.addRow(setup_.parameterLabel, parameters_);
        return;
    }
    // The two buttons stand where the labels would, each before the list it enables.
    modes_ = new QButtonGroup(this);
    auto* bitRateButton = new QRadioButton(setup_.parameterLabel, this);
    auto* qualityButton = new QRadioButton(tr("&Quality:"), this);
    modes_->addButton(bitRateButton, kBitRateMode);
    modes_->addButton(qualityButton, kQualityMode);
    qualities_ = new QComboBox(this);
    for (const int32_t quality : setup_.qualities) {
        qualities_->addItem(setup_.qualityText(quality), quality);
    }
    SelectNumber(*qualities_, NearestListItem(setup_.qualities, values_.quality));
    form.addRow(bitRateButton, parameters_);
    form.addRow(qualityButton, qualities_);
}

BitRateLimits EncodingPage::ParameterLimits(int32_t, int32_t) const {
    return {};
}

std::optional<PageRefusal> EncodingPage::OnKillActive() {
    // The channel choice and level are stored even when the level is then refused.
    TakeControlValues();
    return amplify_->refusal();
}

void EncodingPage::OnApply() {
    TakeControlValues();
    // Under "Auto" the disabled lists are still read, so their numbers are kept along with the
    // flag.
    values_.autoParams = presets_->currentIndex() == kAutoPreset;
    // A list without a selected number leaves the stored value as it was.
    values_.parameter = SelectedNumber(*parameters_).value_or(values_.parameter);
    values_.sampleRate = SelectedNumber(*sampleRates_).value_or(values_.sampleRate);
    if (modes_ != nullptr) {
        values_.qualityMode = modes_->checkedId() == kQualityMode;
        values_.quality = SelectedNumber(*qualities_).value_or(values_.quality);
    }
}

void EncodingPage::TakeControlValues() {
    // The id is -1 when no button is checked, and the earlier choice then stays.
    if (channels_->checkedId() >= 0) values_.channelChoice = channels_->checkedId();
    values_.level = amplify_->values();
}

void EncodingPage::ShowValues() {
    // A stored choice with no button gives null here and leaves the buttons unchanged.
    if (QAbstractButton* button = channels_->button(values_.channelChoice)) {
        button->setChecked(true);
    }
    amplify_->setValues(values_.level);
    if (modes_ != nullptr) {
        modes_->button(values_.qualityMode ? kQualityMode : kBitRateMode)->setChecked(true);
    }
}

void EncodingPage::SelectCustom() {
    // `setCurrentIndex` does not emit `activated`, so this does not run `OnPresetChosen`.
    if (presets_->currentIndex() != customIndex_) presets_->setCurrentIndex(customIndex_);
}

void EncodingPage::KeepParameterWithinLimits() {
    const std::optional<int32_t> rate = SelectedNumber(*sampleRates_);
    const std::optional<int32_t> chosen = SelectedNumber(*parameters_);
    if (!rate || !chosen) return;
    // The channel choice comes from `values_`, not from the buttons, so after a channel click
    // `TakeControlValues` has to run first. If the limits end at 160, a chosen 192 is stored as
    // 160.
    const int32_t kept = ParameterLimits(*rate, values_.channelChoice).Clamp(*chosen);
    if (kept != *chosen) SelectNumber(*parameters_, kept);
    SelectCustom();
    values_.sampleRate = *rate;
    values_.parameter = kept;
}

void EncodingPage::OnPresetChosen(int index) {
    if (index < 0) return;
    // Choosing "Auto" only disables controls; the numbers stay for a later return to "Custom".
    if (index == kAutoPreset) {
        SetParametersEnabled(false);
        return;
    }
    if (!sampleRates_->isEnabled()) SetParametersEnabled(true);
    // Saves the level the user has typed, which `ShowValues` below would otherwise overwrite with
    // the older stored one.
    TakeControlValues();
    if (index != customIndex_) {
        // "Auto" takes index 0, so list index 3 is `presets[2]`.
        const EncodingPreset& preset = setup_.presets[static_cast<std::size_t>(index - 1)];
        SelectNumber(*parameters_, preset.parameter);
        SelectNumber(*sampleRates_, preset.sampleRate);
        values_.parameter = preset.parameter;
        values_.sampleRate = preset.sampleRate;
        values_.channelChoice = preset.channelChoice;
        values_.qualityMode = false;  // every preset names a bit rate
    }
    ShowValues();
    // Runs again after `qualityMode` may have changed, so that the bit-rate list is enabled and
    // the quality list disabled.
    SetParametersEnabled(true);
}

void EncodingPage::OnModeClicked(int mode) {
    const bool qualityMode = mode == kQualityMode;
    // Clicking the button already chosen also arrives here, and must not turn a preset into
    // "Custom".
    if (qualityMode == values_.qualityMode) return;
    // Stored before `SetParametersEnabled`, which reads it to pick the list to enable.
    values_.qualityMode = qualityMode;
    SetParametersEnabled(true);
    SelectCustom();
}

void EncodingPage::OnQualityChosen() {
    values_.quality = SelectedNumber(*qualities_).value_or(values_.quality);
    SelectCustom();
}

void EncodingPage::SetParametersEnabled(bool enabled) {
    // The parameter and quality lists are never enabled together: in quality mode only the quality
    // list is, and with `enabled` false neither is.
    parameters_->setEnabled(enabled && !values_.qualityMode);
    sampleRates_->setEnabled(enabled);
    for (QWidget* button : channelWidgets_) button->setEnabled(enabled);
    if (modes_ != nullptr) {
        for (QAbstractButton* button : modes_->buttons()) button->setEnabled(enabled);
        qualities_->setEnabled(enabled && values_.qualityMode);
    }
}

}  // namespace sonalto::ui
