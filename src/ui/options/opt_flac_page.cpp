/*
 * Builds the FLAC options on top of the shared encoding page, adding a tag group and a compression
 * list. The constructor packs the stored values for the base class, lets Build lay out the common
 * controls, then inserts the compression row into the layout Build returns. User choices arrive
 * through OnListChosen and OnChannelClicked, which call SelectCustom when a value really changes.
 * values() joins values_ with what the compression list and the tag group hold at that moment.
 */
#include "ui/options/opt_flac_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "ui/options/number_lists.h"

namespace sonalto::ui {
namespace {

// The bit width travels in the base's general parameter field, so values() has to read it back
// from values_.parameter.
EncodingValues EncodingOf(const FlacPageValues& values) {
    return {values.autoParams, values.bitsPerSample, values.sampleRate, values.channelChoice,
            values.level};
}

QString CompressionText(int32_t level) {
    if (level == kFlacCompressionLevels.front()) {
        return COptFlacPage::tr("%1 (fastest, largest)").arg(level);
    }
    if (level == 5) return COptFlacPage::tr("%1 (default)").arg(level);
    if (level == kFlacCompressionLevels.back()) {
        return COptFlacPage::tr("%1 (slowest, smallest)").arg(level);
    }
    return QString::number(level);
}

}  // namespace

EncodingPageSetup COptFlacPage::Setup() {
    return {
        {
            {tr("44100 Hz, 16 bits, Stereo (CD quality)"), 16, 44100, WAV_CHOICE_STEREO},
            {tr("48000 Hz, 24 bits, Stereo (studio quality)"), 24, 48000, WAV_CHOICE_STEREO},
            {tr("96000 Hz, 24 bits, Stereo (high resolution)"), 24, 96000, WAV_CHOICE_STEREO},
        },
        tr("&Bits:"),
        kFlacSampleWidths,
        tr("%1 bits"),
        kFlacSampleRates,
        {tr("&Mono"), tr("&Stereo")},
        AmplifyGroup::Arrows::TenWithinBounds,
    };
}

COptFlacPage::COptFlacPage(const FlacPageValues& values, QWidget* parent)
    : EncodingPage(EncodingOf(values), Setup(), parent) {
    tagGroup_ = new TagGroup(values.tagChoice, values.tag, this);
    QVBoxLayout* page = Build(tagGroup_, nullptr);

    compression_ = new QComboBox(this);
    for (const int32_t level : kFlacCompressionLevels) {
        compression_->addItem(CompressionText(level), level);
    }
    const int stored = compression_->findData(values.compression);
    // A stored level that no item carries falls back to level 5, the one CompressionText marks as
    // the default.
    compression_->setCurrentIndex(stored >= 0 ? stored : compression_->findData(5));
    auto* label = new QLabel(tr("&Compression:"), this);
    label->setBuddy(compression_);
    // The two lists start at one edge, whichever label is the wider in the language shown.
    for (QLabel* other : findChildren<QLabel*>()) {
        // The preset label is recognised by its buddy. Both labels then get the larger hint:
        // widths of 90 and 120 both become 120.
        if (other->buddy() != &presetList()) continue;
        const int width = std::max(other->sizeHint().width(), label->sizeHint().width());
        other->setMinimumWidth(width);
        label->setMinimumWidth(width);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(compression_, 1);
    // Under the preset list: the one choice Auto leaves to the user.
    page->insertLayout(1, row);
}

FlacPageValues COptFlacPage::values() const {
    FlacPageValues page;
    page.autoParams = values_.autoParams;
    page.bitsPerSample = values_.parameter;
    page.sampleRate = values_.sampleRate;
    page.channelChoice = values_.channelChoice;
    page.compression = compression_->currentData().toInt();
    page.tagChoice = tagGroup_->choice();
    page.tag = tagGroup_->tag();
    page.level = values_.level;
    return page;
}

void COptFlacPage::OnListChosen(bool rateList) {
    // FLAC takes every listed rate at either width; only a change makes the choice "Custom".
    const std::optional<int32_t> chosen =
        SelectedNumber(rateList ? sampleRateList() : parameterList());
    if (!chosen) return;
    int32_t& current = rateList ? values_.sampleRate : values_.parameter;
    // Picking the value already held changes nothing: with 44100 stored, 44100 returns here, while
    // 48000 goes on to SelectCustom and is stored.
    if (*chosen == current) return;
    SelectCustom();
    current = *chosen;
}

void COptFlacPage::OnChannelClicked() {
    // TakeControlValues overwrites the choice, so the old one is kept to tell a real change from a
    // click on the button already chosen.
    const int32_t before = values_.channelChoice;
    TakeControlValues();
    if (values_.channelChoice != before) SelectCustom();
}

}  // namespace sonalto::ui
