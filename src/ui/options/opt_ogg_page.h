#pragma once

#include "settings/options_page_values.h"
#include "ui/options/encoding_page.h"

namespace sonalto::ui {

// "OGG Options": nominal bit rate within what libvorbis sets up for the sample rate and
// channels, stereo or mono, the tag (as Vorbis comments), the level change.
class COptOggPage : public EncodingPage {
    Q_OBJECT

  public:
    explicit COptOggPage(const OggPageValues& values, QWidget* parent = nullptr);

    OggPageValues values() const;
    TagGroup& tagGroup() { return *tagGroup_; }

  protected:
    BitRateLimits ParameterLimits(int32_t sampleRate, int32_t channelChoice) const override;
    void OnListChosen(bool rateList) override;
    void OnChannelClicked() override;

  private:
    static EncodingPageSetup Setup();

    TagGroup* tagGroup_;
};

}  // namespace sonalto::ui
