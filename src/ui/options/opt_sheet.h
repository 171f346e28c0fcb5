#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QTabWidget>

#include "convert/batch.h"
#include "settings/app_settings.h"
#include "ui/desktop/desktop_shell.h"

namespace sonalto::ui {

class OptionsPage;
class COptMp3Page;
class COptOggPage;
class COptWavPage;
class COptFlacPage;
class COptOpusPage;
class COptOutputPage;
class COptLoudnessPage;

// "Options": the MP3, OGG, WAV, FLAC, Opus, Output and Loudness pages with OK and Cancel. It opens
// on the page of `LastOptionsPage`. Leaving a page (another tab, or OK) checks it; a refusal keeps
// the user on that page with the focus on the field and says why. OK takes the values of every page
// that was shown; a page never shown hands back what it was given.
class COptSheet : public QDialog {
    Q_OBJECT

  public:
    enum Page {
        kMp3Page = 0,
        kOggPage,
        kWavPage,
        kFlacPage,
        kOpusPage,
        kOutputPage,
        kLoudnessPage,
        kPageCount
    };

    COptSheet(const AppSettings& settings, const DesktopShell& shell, QWidget* parent = nullptr,
              std::optional<BatchFile> nameSample = {});

    // After OK: the pages' values written into `settings` (nothing else is touched).
    void CopyOut(AppSettings& settings) const;
    // The page shown now, and when the sheet has closed, the one shown when it closed.
    int activePage() const { return tabs_->currentIndex(); }

    QTabWidget& tabs() { return *tabs_; }
    QDialogButtonBox& buttons() { return *buttons_; }
    COptMp3Page& mp3Page() { return *mp3_; }
    COptOggPage& oggPage() { return *ogg_; }
    COptWavPage& wavPage() { return *wav_; }
    COptFlacPage& flacPage() { return *flac_; }
    COptOpusPage& opusPage() { return *opus_; }
    COptOutputPage& outputPage() { return *output_; }
    COptLoudnessPage& loudnessPage() { return *loudness_; }

    void accept() override;

  private:
    OptionsPage* PageAt(int index) const;
    void OnTabChanged(int index);
    // Whether `page` may be left; if not, back to it, focus on the field, and the message.
    bool LeavePage(int index);

    QTabWidget* tabs_;
    QDialogButtonBox* buttons_;
    COptMp3Page* mp3_;
    COptOggPage* ogg_;
    COptWavPage* wav_;
    COptFlacPage* flac_;
    COptOpusPage* opus_;
    COptOutputPage* output_;
    COptLoudnessPage* loudness_;
    int current_ = 0;
    bool returning_ = false;
};

}  // namespace sonalto::ui
