/*
 * Sets up the OGG variant of the shared encoding page, with two channel choices and a quality
 * mode. Stored values go into EncodingValues for the base class to edit, and values() turns them
 * back, with the tag taken from the tag group. The bit-rate limits depend on both sample rate and
 * channels, so list and channel changes alike end in KeepParameterWithinLimits.
 */
#include "ui/options/opt_ogg_page.h"

namespace sonalto::ui {
namespace {

EncodingValues EncodingOf(const OggPageValues& values) {
    // Filled by position in the field order of EncodingValues; the bit rate becomes `parameter`.
    return {values.autoParams, values.bitRate,     values.sampleRate, values.channelChoice,
            values.level,      values.qualityMode, values.quality};
}

}  // namespace

EncodingPageSetup COptOggPage::Setup() {
    return {
        {
            {tr("11025 Hz, 16 kbps, Mono (low quality, smaller size)"), 16, 11025, OGG_CHOICE_MONO},
            {tr("22050 Hz, 32 kbps, Stereo (OK quality, small size)"), 32, 22050,
             OGG_CHOICE_STEREO},
            {tr("32000 Hz, 96 kbps, Stereo (medium quality, normal size)"), 96, 32000,
             OGG_CHOICE_STEREO},
            {tr("44100Hz, 128 kbps, Stereo (close to CD-quality, large size)"), 128, 44100,
             OGG_CHOICE_STEREO},
        },
        tr("&Bit Rate:"),
        kOggBitRates,
        tr("%1 kbps"),
        kEncoderSampleRates,
        {tr("&Stereo"), tr("&Mono")},
        AmplifyGroup::Arrows::OnePerPress,
        kOggQualities,
        [](int32_t quality) {
            return tr("%1 (about %2 kbit/s)").arg(quality).arg(ApproxVorbisQualityKbps(quality));
        },
    };
}

COptOggPage::COptOggPage(const OggPageValues& values, QWidget* parent)
    : EncodingPage(EncodingOf(values), Setup(), parent) {
    tagGroup_ = new TagGroup(values.tagChoice, values.tag, this);
    // The tag group must exist by now; null means no extra widget under the channel buttons.
    Build(tagGroup_, nullptr);
}

OggPageValues COptOggPage::values() const {
    OggPageValues page;
    page.autoParams = values_.autoParams;
    page.bitRate = values_.parameter;
    page.sampleRate = values_.sampleRate;
    page.channelChoice = values_.channelChoice;
    page.qualityMode = values_.qualityMode;
    page.quality = values_.quality;
    page.tagChoice = tagGroup_->choice();
    page.tag = tagGroup_->tag();
    page.level = values_.level;
    return page;
}

BitRateLimits COptOggPage::ParameterLimits(int32_t sampleRate, int32_t channelChoice) const {
    // A choice other than OGG_CHOICE_STEREO gets the limits for mono.
    return VorbisBitRateLimits(sampleRate, channelChoice != OGG_CHOICE_STEREO);
}

void COptOggPage::OnListChosen(bool) {
    // Refreshes the channel choice first, since the limits checked next depend on it.
    TakeControlValues();
    KeepParameterWithinLimits();
}

void COptOggPage::OnChannelClicked() {
    // Mono takes lower bit rates than stereo: the chosen one is checked again.
    TakeControlValues();
    KeepParameterWithinLimits();
}

}  // namespace sonalto::ui
