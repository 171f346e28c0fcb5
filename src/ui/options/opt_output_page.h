#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <optional>

#include "convert/batch.h"
#include "settings/options_page_values.h"
#include "tags/full_tag.h"
#include "ui/desktop/desktop_shell.h"
#include "ui/options/options_page.h"

namespace sonalto::ui {

// "Output Options": where targets go (beside the source, or into a chosen folder, optionally
// recreating the source's folders there), the names made from tags, opening that folder
// afterwards, what happens to a target that exists, which pairs convert, how many files convert
// at once, how samples are narrowed and decoded, and which targets are verified before they are
// put in place.
class COptOutputPage : public OptionsPage {
    Q_OBJECT

  public:
    // `nameSample`, a file of the list, shows what the name pattern makes of it.
    COptOutputPage(const OutputPageValues& values, const DesktopShell& shell,
                   QWidget* parent = nullptr, std::optional<BatchFile> nameSample = {});

    OutputPageValues values() const { return values_; }

    QComboBox& folderChoiceList() { return *folderChoice_; }
    QLineEdit& folderEdit() { return *folder_; }
    QPushButton& browseButton() { return *browse_; }
    QCheckBox& createDirsCheck() { return *createDirs_; }
    QLabel& createDirsExample() { return *example_; }
    QLineEdit& namePatternEdit() { return *namePattern_; }
    QCheckBox& portableNamesCheck() { return *portable_; }
    QLabel& namePreview() { return *preview_; }
    QCheckBox& browseOutputCheck() { return *browseOutput_; }
    QComboBox& targetExistsList() { return *targetExists_; }
    QCheckBox& allPairsCheck() { return *allPairs_; }
    QCheckBox& ditherCheck() { return *dither_; }
    QCheckBox& lossyAsFloatCheck() { return *lossyAsFloat_; }
    QSpinBox& jobsBox() { return *jobs_; }
    QComboBox& verifyList() { return *verify_; }

    std::optional<PageRefusal> OnKillActive() override;
    void OnApply() override;

  private:
    void TakeControlValues();
    void OnFolderChoiceChosen();
    void OnBrowse();
    void SetFolderControlsEnabled(bool enabled);
    void ShowNamePreview();

    OutputPageValues values_;
    FolderChooser chooseFolder_;
    QComboBox* folderChoice_;
    QLineEdit* folder_;
    QPushButton* browse_;
    QCheckBox* createDirs_;
    QLabel* example_;
    QLineEdit* namePattern_ = nullptr;
    QCheckBox* portable_;
    QLabel* preview_;
    std::optional<BatchFile> nameSample_;
    std::optional<FullTag> sampleTag_;  // the sample's tag, read once
    QCheckBox* browseOutput_;
    QComboBox* targetExists_;
    QCheckBox* allPairs_;
    QSpinBox* jobs_;
    QCheckBox* downmix_;
    QCheckBox* dither_;
    QCheckBox* lossyAsFloat_;
    QComboBox* verify_;
};

}  // namespace sonalto::ui
