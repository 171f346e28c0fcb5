/*
 * Sets up the MP3 variant of the shared encoding page. The stored values are mapped onto
 * EncodingValues for the base class, which edits them in values_, and values() maps them back,
 * adding what the tag group and the version list hold. The tag group and the stereo link are
 * created before Build, which places them in the layout. List and channel changes come back
 * through the overridden hooks.
 */
#include "ui/options/opt_mp3_page.h"

#include "base/product_addresses.h"
#include "tags/id3v2.h"
#include "tags/tag_option.h"

namespace sonalto::ui {
namespace {

EncodingValues EncodingOf(const Mp3PageValues& values) {
    // Filled by position, so the order must follow the fields of EncodingValues; two swapped
    // int32_t fields would still compile. The bit rate lands in `parameter`.
    return {values.autoParams, values.bitRate, values.sampleRate, values.channelChoice,
            values.level,      values.vbrMode, values.vbrQuality};
}

}  // namespace

EncodingPageSetup COptMp3Page::Setup() {
    return {
        {
            {tr("11025 Hz, 16 kbps, Mono (low quality, smaller file size)"), 16, 11025,
             MP3_CHOICE_MONO},
            {tr("22050 Hz, 32 kbps, Joint Stereo (OK quality, small size)"), 32, 22050,
             MP3_CHOICE_JOINT_STEREO},
            {tr("32000 Hz, 96 kbps, Joint Stereo (medium quality, normal size)"), 96, 32000,
             MP3_CHOICE_JOINT_STEREO},
            {tr("44100Hz, 128 kbps, Joint Stereo (close to CD-quality, large size)"), 128, 44100,
             MP3_CHOICE_JOINT_STEREO},
        },
        tr("&Bit Rate:"),
        kMp3BitRates,
        tr("%1 kbps"),
        kEncoderSampleRates,
        {tr("&Joint Stereo"), tr("&Stereo"), tr("&Mono")},
        AmplifyGroup::Arrows::TenWithinBounds,
        kMp3VbrQualities,
        [](int32_t quality) {
            return tr("V%1 (about %2 kbit/s)").arg(quality).arg(ApproxLameVbrKbps(quality));
        },
    };
}

COptMp3Page::COptMp3Page(const Mp3PageValues& values, const DesktopShell& shell, QWidget* parent)
    : EncodingPage(EncodingOf(values), Setup(), parent) {
    tagGroup_ = new TagGroup(values.tagChoice, values.tag, this);
    // Version 2.4 holds several values in one frame and UTF-8; some players read only 2.3.
    id3v2Version_ = new QComboBox(tagGroup_);
    id3v2Version_->addItem(tr("2.4"), kId3v2Version4);
    id3v2Version_->addItem(tr("2.3 (older players)"), kId3v2Version3);
    // The index relies on the order of the two items above. A stored version other than
    // kId3v2Version3 shows "2.4", and values() then returns kId3v2Version4.
    id3v2Version_->setCurrentIndex(values.id3v2Version == kId3v2Version3 ? 1 : 0);
    tagGroup_->addRow(tr("ID3v2 &version:"), id3v2Version_);
    // Called by hand for the initial state, as idClicked reports only clicks.
    EnableVersionForTag();
    connect(&tagGroup_->buttons(), &QButtonGroup::idClicked, this,
            &COptMp3Page::EnableVersionForTag);
    stereoLink_ = new CHyperlinkCtrl(tr("Joint Stereo vs. Stereo"), this);
    stereoLink_->SetUrl(QString::fromStdString(WebSearchAddress("joint stereo vs stereo")));
    encoderLink_ = new CHyperlinkCtrl(tr("The program uses LAME MP3 encoder."), this);
    encoderLink_->SetUrl(QString::fromLatin1(kLameHomePage));
    for (CHyperlinkCtrl* link : {stereoLink_, encoderLink_}) {
        link->SetUnderline(CHyperlinkCtrl::UnderlineAlways);
        link->SetOpener(shell.openUrl);
    }
    QVBoxLayout* page = Build(tagGroup_, stereoLink_);
    // The stretch stays last: the encoder's credit sits at the foot of the page.
    page->addWidget(encoderLink_);
}

Mp3PageValues COptMp3Page::values() const {
    Mp3PageValues page;
    page.autoParams = values_.autoParams;
    page.bitRate = values_.parameter;
    page.sampleRate = values_.sampleRate;
    page.channelChoice = values_.channelChoice;
    page.vbrMode = values_.qualityMode;
    page.vbrQuality = values_.quality;
    page.tagChoice = tagGroup_->choice();
    page.tag = tagGroup_->tag();
    page.id3v2Version = id3v2Version_->currentData().toInt();
    page.level = values_.level;
    return page;
}

void COptMp3Page::EnableVersionForTag() {
    // A disabled list keeps its selection, so values() still returns the version when no tag is
    // written.
    id3v2Version_->setEnabled(tagGroup_->choice() != TAG_NONE);
}

BitRateLimits COptMp3Page::ParameterLimits(int32_t sampleRate, int32_t) const {
    // The limits depend on the sample rate alone, so a channel change needs no new check of the
    // bit rate.
    return MpegBitRateLimits(sampleRate);
}

void COptMp3Page::OnListChosen(bool) {
    // Both lists need the check, because a new sample rate can put the chosen bit rate outside its
    // limits.
    KeepParameterWithinLimits();
}

void COptMp3Page::OnChannelClicked() {
    const int32_t before = values_.channelChoice;
    TakeControlValues();
    // Clicking the button that is already chosen changes nothing, so a selected preset stays
    // selected.
    if (values_.channelChoice != before) SelectCustom();
}

}  // namespace sonalto::ui
