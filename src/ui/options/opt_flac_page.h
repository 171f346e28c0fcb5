#pragma once

#include <QComboBox>

#include "settings/options_page_values.h"
#include "ui/options/encoding_page.h"

namespace sonalto::ui {

// "FLAC Options": sample rate, 16 or 24 bits, mono or stereo, the compression level (which
// applies in Auto mode too: it changes the file's size, never its samples), the tag (as Vorbis
// comments and picture blocks), the level change.
class COptFlacPage : public EncodingPage {
    Q_OBJECT

  public:
    explicit COptFlacPage(const FlacPageValues& values, QWidget* parent = nullptr);

    FlacPageValues values() const;
    TagGroup& tagGroup() { return *tagGroup_; }
    QComboBox& compressionList() { return *compression_; }

  protected:
    void OnListChosen(bool rateList) override;
    void OnChannelClicked() override;

  private:
    static EncodingPageSetup Setup();

    TagGroup* tagGroup_;
    QComboBox* compression_;
};

}  // namespace sonalto::ui
