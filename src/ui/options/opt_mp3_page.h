#pragma once

#include <QComboBox>

#include "settings/options_page_values.h"
#include "ui/desktop/desktop_shell.h"
#include "ui/look/hyperlink_ctrl.h"
#include "ui/options/encoding_page.h"

namespace sonalto::ui {

// "MP3 Options": bit rate and sample rate within the MPEG limits, joint stereo, stereo or mono,
// the tag, the level change; links to an explanation of joint stereo and to the encoder.
class COptMp3Page : public EncodingPage {
    Q_OBJECT

  public:
    COptMp3Page(const Mp3PageValues& values, const DesktopShell& shell, QWidget* parent = nullptr);

    Mp3PageValues values() const;
    TagGroup& tagGroup() { return *tagGroup_; }
    QComboBox& id3v2Version() { return *id3v2Version_; }
    CHyperlinkCtrl& stereoLink() { return *stereoLink_; }
    CHyperlinkCtrl& encoderLink() { return *encoderLink_; }

  protected:
    BitRateLimits ParameterLimits(int32_t sampleRate, int32_t channelChoice) const override;
    void OnListChosen(bool rateList) override;
    void OnChannelClicked() override;

  private:
    static EncodingPageSetup Setup();

    void EnableVersionForTag();

    TagGroup* tagGroup_;
    QComboBox* id3v2Version_;
    CHyperlinkCtrl* stereoLink_;
    CHyperlinkCtrl* encoderLink_;
};

}  // namespace sonalto::ui
