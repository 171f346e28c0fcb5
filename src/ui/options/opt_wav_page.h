#pragma once

#include "settings/options_page_values.h"
#include "ui/options/encoding_page.h"

namespace sonalto::ui {

// "WAV Options": sample rate, 8 or 16 bits, mono or stereo, the level change.
class COptWavPage : public EncodingPage {
    Q_OBJECT

  public:
    explicit COptWavPage(const WavPageValues& values, QWidget* parent = nullptr);

    WavPageValues values() const;

  protected:
    void OnListChosen(bool rateList) override;
    void OnChannelClicked() override;

  private:
    static EncodingPageSetup Setup();
};

}  // namespace sonalto::ui
