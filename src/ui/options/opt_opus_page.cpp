/*
 * Builds the Opus options on top of the shared encoding page, with an extra group for rate
 * control, complexity and tuning. The common values pass through the base and its values_; the
 * three encoder choices and the tag stay in their own controls, where values() reads them
 * directly. List picks and channel clicks arrive through the two overrides, which refresh values_
 * first and then adjust the page.
 */
#include "ui/options/opt_opus_page.h"

#include <QFormLayout>
#include <QGroupBox>

#include "ui/options/number_lists.h"

namespace sonalto::ui {
namespace {

// The Opus settings contribute no sample rate, so the first entry of kOpusSampleRates fills that
// field, and values() does not hand a rate back. The bit rate takes the general parameter field.
EncodingValues EncodingOf(const OpusPageValues& values) {
    return {values.autoParams, values.bitRate, kOpusSampleRates[0], values.channelChoice,
            values.level};
}

// The item of `list` whose data is `value`, or the first.
void SelectData(QComboBox& list, int32_t value) {
    const int index = list.findData(value);
    list.setCurrentIndex(index >= 0 ? index : 0);
}

}  // namespace

EncodingPageSetup COptOpusPage::Setup() {
    return {
        {
            {tr("48000 Hz, 24 kbps, Mono (speech, smallest size)"), 24, 48000, OPUS_CHOICE_MONO},
            {tr("48000 Hz, 64 kbps, Mono (podcasts, small size)"), 64, 48000, OPUS_CHOICE_MONO},
            {tr("48000 Hz, 96 kbps, Stereo (music on the go, small size)"), 96, 48000,
             OPUS_CHOICE_STEREO},
            {tr("48000 Hz, 128 kbps, Stereo (transparent music, normal size)"), 128, 48000,
             OPUS_CHOICE_STEREO},
        },
        tr("&Bit Rate:"),
        kOpusBitRates,
        tr("%1 kbps"),
        kOpusSampleRates,
        {tr("&Stereo"), tr("&Mono")},
        AmplifyGroup::Arrows::OnePerPress,
    };
}

COptOpusPage::COptOpusPage(const OpusPageValues& values, QWidget* parent)
    : EncodingPage(EncodingOf(values), Setup(), parent) {
    tagGroup_ = new TagGroup(values.tagChoice, values.tag, this);
    // The encoder group is built while Build's arguments are evaluated, so its three controls
    // exist before the page is laid out.
    Build(tagGroup_, nullptr, BuildEncoderGroup(values));
}

QWidget* COptOpusPage::BuildEncoderGroup(const OpusPageValues& values) {
    auto* group = new QGroupBox(tr("Encoder"), this);
    rateControl_ = new QComboBox(group);
    rateControl_->addItem(tr("VBR (best quality)"), OPUS_VBR);
    rateControl_->addItem(tr("Constrained VBR"), OPUS_CONSTRAINED_VBR);
    rateControl_->addItem(tr("CBR (streaming)"), OPUS_CBR);
    // A code without an item selects the first one, here VBR, and values() then reports OPUS_VBR
    // instead of the stored code.
    SelectData(*rateControl_, values.rateControl);
    complexity_ = new QSpinBox(group);
    complexity_->setRange(0, AppSettings::kMaxOpusComplexity);
    complexity_->setValue(values.complexity);
    complexity_->setToolTip(tr("0 is fastest, 10 gives the best sound"));
    application_ = new QComboBox(group);
    application_->addItem(tr("Audio (music)"), OPUS_AUDIO);
    application_->addItem(tr("Voice (speech)"), OPUS_VOICE);
    SelectData(*application_, values.application);
    auto* form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->addRow(tr("M&ode:"), rateControl_);
    form->addRow(tr("Com&plexity:"), complexity_);
    form->addRow(tr("T&uned for:"), application_);
    return group;
}

OpusPageValues COptOpusPage::values() const {
    OpusPageValues page;
    page.autoParams = values_.autoParams;
    page.bitRate = values_.parameter;
    page.channelChoice = values_.channelChoice;
    page.rateControl = rateControl_->currentData().toInt();
    page.complexity = complexity_->value();
    page.application = application_->currentData().toInt();
    page.tagChoice = tagGroup_->choice();
    page.tag = tagGroup_->tag();
    page.level = values_.level;
    return page;
}

// Both lists are treated alike, so the flag is ignored. values_ takes the new choice before the
// parameter is held to its limits. Unlike OnChannelClicked, this makes no SelectCustom call
// itself.
void COptOpusPage::OnListChosen(bool) {
    TakeControlValues();
    KeepParameterWithinLimits();
}

void COptOpusPage::OnChannelClicked() {
    // Kept for comparison, since TakeControlValues overwrites it: clicking the channel button
    // already chosen must not turn a preset into a custom choice.
    const int32_t before = values_.channelChoice;
    TakeControlValues();
    if (values_.channelChoice != before) SelectCustom();
}

}  // namespace sonalto::ui
