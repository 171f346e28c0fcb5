#pragma once

#include <QComboBox>
#include <QSpinBox>

#include "settings/options_page_values.h"
#include "ui/options/encoding_page.h"

namespace sonalto::ui {

// "Opus Options": the bit rate (6 to 256 kbit/s, always at 48 kHz), stereo or mono, how the
// encoder spends the bit rate, its complexity and what it is tuned for, the tag (as Vorbis
// comments), the level change. Auto takes the source's channels at 64 kbit/s each; the encoder
// choices apply in Auto mode too.
class COptOpusPage : public EncodingPage {
    Q_OBJECT

  public:
    explicit COptOpusPage(const OpusPageValues& values, QWidget* parent = nullptr);

    OpusPageValues values() const;
    TagGroup& tagGroup() { return *tagGroup_; }
    QComboBox& rateControlList() { return *rateControl_; }
    QSpinBox& complexityBox() { return *complexity_; }
    QComboBox& applicationList() { return *application_; }

  protected:
    void OnListChosen(bool rateList) override;
    void OnChannelClicked() override;

  private:
    static EncodingPageSetup Setup();
    QWidget* BuildEncoderGroup(const OpusPageValues& values);

    TagGroup* tagGroup_;
    QComboBox* rateControl_ = nullptr;
    QSpinBox* complexity_ = nullptr;
    QComboBox* application_ = nullptr;
};

}  // namespace sonalto::ui
