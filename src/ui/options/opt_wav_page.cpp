/*
 * Supplies the WAV page's presets, lists and labels to the shared encoding page, and translates
 * between WavPageValues and that page's generic values, where the bits per sample travel as
 * parameter. A new rate, sample width or channel choice turns the preset into the custom one,
 * while choosing the same value again leaves it alone.
 */
#include "ui/options/opt_wav_page.h"

#include "ui/options/number_lists.h"

namespace sonalto::ui {
namespace {

// Filled by position, so the order must follow the fields of EncodingValues.
EncodingValues EncodingOf(const WavPageValues& values) {
    return {values.autoParams, values.bitsPerSample, values.sampleRate, values.channelChoice,
            values.level};
}

}  // namespace

// Static because the constructor calls it for the base class argument, before this object's own
// part exists.
EncodingPageSetup COptWavPage::Setup() {
    return {
        {
            {tr("11025 Hz, 8 bits, Mono (low quality, smaller file size)"), 8, 11025,
             WAV_CHOICE_MONO},
            {tr("22050 Hz, 16 bits, Stereo (OK quality, small size)"), 16, 22050,
             WAV_CHOICE_STEREO},
            {tr("32000 Hz, 16 bits, Stereo (medium quality, normal size)"), 16, 32000,
             WAV_CHOICE_STEREO},
            {tr("44100Hz, 16 bits, Stereo (high quality, large size)"), 16, 44100,
             WAV_CHOICE_STEREO},
        },
        tr("&Bits:"),
        kWavSampleWidths,
        tr("%1 bits"),
        kWavSampleRates,
        {tr("&Mono"), tr("&Stereo")},
        AmplifyGroup::Arrows::TenWithinBounds,
    };
}

COptWavPage::COptWavPage(const WavPageValues& values, QWidget* parent)
    : EncodingPage(EncodingOf(values), Setup(), parent) {
    Build(nullptr, nullptr);
    // The float width is stored as a code of its own; its item says what it is.
    const int floatItem = parameterList().findData(kWavFloatSamples);
    // findData gives -1 when the list lacks the float code.
    if (floatItem >= 0) parameterList().setItemText(floatItem, tr("32 bits float"));
}

WavPageValues COptWavPage::values() const {
    WavPageValues page;
    page.autoParams = values_.autoParams;
    page.bitsPerSample = values_.parameter;
    page.sampleRate = values_.sampleRate;
    page.channelChoice = values_.channelChoice;
    page.level = values_.level;
    return page;
}

void COptWavPage::OnListChosen(bool rateList) {
    // No limits here; only a change of value makes the choice "Custom".
    const std::optional<int32_t> chosen =
        SelectedNumber(rateList ? sampleRateList() : parameterList());
    if (!chosen) return;
    int32_t& current = rateList ? values_.sampleRate : values_.parameter;
    if (*chosen == current) return;
    SelectCustom();
    current = *chosen;
}

void COptWavPage::OnChannelClicked() {
    const int32_t before = values_.channelChoice;
    // Refreshes values_ from the controls, so the old choice has to be kept beforehand for the
    // comparison.
    TakeControlValues();
    if (values_.channelChoice != before) SelectCustom();
}

}  // namespace sonalto::ui
