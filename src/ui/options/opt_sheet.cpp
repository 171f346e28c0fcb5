/*
 * Shows seven option pages in one tabbed dialog and checks a page before the user moves off it.
 * Each page is filled from the settings on construction and checked by LeavePage when the tab
 * changes or OK is pressed. Once the current page passes, accept calls OnApply on the pages that
 * were shown, and CopyOut can then write every page's values into the settings.
 */
#include "ui/options/opt_sheet.h"

#include <QMessageBox>
#include <QVBoxLayout>

#include "ui/look/app_caption.h"
#include "ui/look/dialog_look.h"
#include "ui/look/message_box.h"
#include "ui/options/opt_flac_page.h"
#include "ui/options/opt_loudness_page.h"
#include "ui/options/opt_mp3_page.h"
#include "ui/options/opt_ogg_page.h"
#include "ui/options/opt_opus_page.h"
#include "ui/options/opt_output_page.h"
#include "ui/options/opt_wav_page.h"

namespace sonalto::ui {

COptSheet::COptSheet(const AppSettings& settings, const DesktopShell& shell, QWidget* parent,
                     std::optional<BatchFile> nameSample)
    : QDialog(parent) {
    setWindowTitle(tr("Options"));
    UseFixedDialogFrame(*this);
    ApplyDialogLook(*this);

    mp3_ = new COptMp3Page(Mp3PageFromSettings(settings), shell);
    ogg_ = new COptOggPage(OggPageFromSettings(settings));
    wav_ = new COptWavPage(WavPageFromSettings(settings));
    flac_ = new COptFlacPage(FlacPageFromSettings(settings));
    opus_ = new COptOpusPage(OpusPageFromSettings(settings));
    output_ =
        new COptOutputPage(OutputPageFromSettings(settings), shell, nullptr, std::move(nameSample));
    loudness_ = new COptLoudnessPage(LoudnessPageFromSettings(settings));

    tabs_ = new QTabWidget(this);
    // Same order as the Page enum: PageAt, the loops up to kPageCount and LastOptionsPage all work
    // by tab index. Adding a page also makes the tab widget its owner.
    tabs_->addTab(mp3_, tr("MP3 Options"));
    tabs_->addTab(ogg_, tr("OGG Options"));
    tabs_->addTab(wav_, tr("WAV Options"));
    tabs_->addTab(flac_, tr("FLAC Options"));
    tabs_->addTab(opus_, tr("Opus Options"));
    tabs_->addTab(output_, tr("Output Options"));
    tabs_->addTab(loudness_, tr("Loudness"));
    // Every page as large as the largest, so the sheet and its buttons keep still between tabs.
    QSize largest;
    for (int index = 0; index < kPageCount; ++index) {
        tabs_->widget(index)->ensurePolished();
        // Width and height grow separately: hints of 400x300 and 350x320 give 400x320.
        largest = largest.expandedTo(tabs_->widget(index)->sizeHint());
    }
    for (int index = 0; index < kPageCount; ++index) tabs_->widget(index)->setMinimumSize(largest);
    // The page shown when the sheet was last closed, in this run of the program.
    const int start = settings.LastOptionsPage;
    // A stored number outside 0 to 6, such as 7 or -1, opens the MP3 page.
    current_ = start >= 0 && start < kPageCount ? start : kMp3Page;
    tabs_->setCurrentIndex(current_);
    PageAt(current_)->MarkShown();
    // Connected after the first page is set, so opening the sheet does not run the leaving check;
    // MarkShown is therefore called by hand above.
    connect(tabs_, &QTabWidget::currentChanged, this, &COptSheet::OnTabChanged);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &COptSheet::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &COptSheet::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(tabs_);
    layout->addWidget(buttons_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void COptSheet::CopyOut(AppSettings& settings) const {
    Mp3PageToSettings(mp3_->values(), settings);
    OggPageToSettings(ogg_->values(), settings);
    WavPageToSettings(wav_->values(), settings);
    FlacPageToSettings(flac_->values(), settings);
    OpusPageToSettings(opus_->values(), settings);
    OutputPageToSettings(output_->values(), settings);
    LoudnessPageToSettings(loudness_->values(), settings);
}

void COptSheet::accept() {
    // Only the current page needs the check here; other shown pages passed it when they were left.
    if (!LeavePage(tabs_->currentIndex())) return;
    for (int index = 0; index < kPageCount; ++index) {
        OptionsPage* page = PageAt(index);
        if (page->wasShown()) page->OnApply();
    }
    QDialog::accept();
}

// The cast is unchecked, so every tab must hold an OptionsPage.
OptionsPage* COptSheet::PageAt(int index) const {
    return static_cast<OptionsPage*>(tabs_->widget(index));
}

// Qt has already switched when this runs, so current_ supplies the page being left. It moves on
// only after that page passes its check.
void COptSheet::OnTabChanged(int index) {
    if (returning_) return;
    const int left = current_;
    if (!LeavePage(left)) return;
    current_ = index;
    PageAt(index)->MarkShown();
}

bool COptSheet::LeavePage(int index) {
    OptionsPage* page = PageAt(index);
    const std::optional<PageRefusal> refusal = page->OnKillActive();
    if (!refusal) return true;
    // True after a tab change, false for OK. Switching back emits currentChanged again, and
    // returning_ makes OnTabChanged ignore that nested call.
    if (tabs_->currentIndex() != index) {
        returning_ = true;
        tabs_->setCurrentIndex(index);
        returning_ = false;
    }
    if (refusal->field != nullptr) refusal->field->setFocus();
    ShowMessage(this, QMessageBox::Warning, refusal->message);
    return false;
}

}  // namespace sonalto::ui
