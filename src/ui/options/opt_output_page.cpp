/*
 * Edits where converted files go, how they are named and how the conversion runs. The constructor
 * fills the controls from values_, a private copy, and connects signals only once all of them are
 * set. TakeControlValues copies the controls back, called when the page is left, applied or about
 * to browse for a folder. Leaving also checks the folder and the name pattern and can be refused.
 * Meanwhile ShowNamePreview follows the pattern, the portable-names box and the folder choice, and
 * together with SetFolderControlsEnabled it decides which destination controls can be used.
 */
#include "ui/options/opt_output_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <climits>

#include "base/path_text.h"
#include "convert/pattern_name.h"
#include "settings/app_settings.h"
#include "ui/desktop/browse_for_folder.h"
#include "ui/options/number_lists.h"

namespace sonalto::ui {
namespace {

// The code is stored as the item's data, so selections are matched by code and survive a change in
// the order or wording of the items.
void AddCodeItem(QComboBox& list, const QString& text, int32_t code) {
    list.addItem(text, code);
}

// Turns a parse error into a sentence for the user, shared by the live preview and by the refusal
// in OnKillActive. Kind::None gives an empty string.
QString PatternProblemText(const NamePatternError& error) {
    // The parser counts from 0 and the message from 1: an error at position 0 is reported as
    // character 1.
    const int at = static_cast<int>(error.position) + 1;
    const QString subject = QString::fromStdString(error.subject);
    switch (error.kind) {
        case NamePatternError::Kind::UnknownField:
            return COptOutputPage::tr("There is no field \"%1\" (character %2).")
                .arg(subject)
                .arg(at);
        case NamePatternError::Kind::EmptyField:
            return COptOutputPage::tr("A field has no name (character %1).").arg(at);
        case NamePatternError::Kind::BadWidth:
            return COptOutputPage::tr(
                       "\"%1\" is not a number field with a width of 1 to 9 "
                       "(character %2).")
                .arg(subject)
                .arg(at);
        case NamePatternError::Kind::OpenBrace:
            return COptOutputPage::tr("A \"{\" has no \"}\" (character %1).").arg(at);
        case NamePatternError::Kind::CloseBrace:
            return COptOutputPage::tr("A \"}\" has no \"{\" (character %1).").arg(at);
        case NamePatternError::Kind::None:
            break;
    }
    return {};
}

// Selects the item of `code`, or the first item when none carries it; returns the code shown.
int32_t SelectCodeOrFirst(QComboBox& list, int32_t code) {
    // An unmatched SelectNumber leaves the selection as it was, so the first item is chosen
    // explicitly. The list must already have its items, or the code returned would be 0.
    if (!SelectNumber(list, code)) list.setCurrentIndex(0);
    return list.currentData().toInt();
}

}  // namespace

COptOutputPage::COptOutputPage(const OutputPageValues& values, const DesktopShell& shell,
                               QWidget* parent, std::optional<BatchFile> nameSample)
    : OptionsPage(parent),
      values_(values),
      chooseFolder_(shell.chooseFolder),
      nameSample_(std::move(nameSample)) {
    // The tag is fetched once and kept, because the preview is rebuilt on every keystroke in the
    // pattern field.
    if (nameSample_) sampleTag_ = CarriedTagOf(*nameSample_);
    folderChoice_ = new QComboBox(this);
    AddCodeItem(*folderChoice_, tr("Same as source file"), OUTPUT_BESIDE_SOURCE);
    AddCodeItem(*folderChoice_, tr("Specify output folder"), OUTPUT_SPECIFIED_FOLDER);
    folder_ = new QLineEdit(QString::fromStdString(values_.folder), this);
    folder_->setMinimumWidth(260);
    browse_ = new QPushButton(tr("&Browse"), this);
    // Push buttons in a dialog are auto-default in Qt, so without this Enter could open the folder
    // chooser instead of reaching the dialog's own default button.
    browse_->setAutoDefault(false);
    createDirs_ = new QCheckBox(tr("&Create folders according to path of source file"), this);
    createDirs_->setChecked(values_.createDirs);
    example_ = new QLabel(
        tr("For example, with the source file /home/ann/Music/pop/test.ogg and the output "
           "folder /media/Output/, the file goes into /media/Output/home/ann/Music/pop/."),
        this);
    example_->setWordWrap(true);
    example_->setIndent(20);
    example_->setMinimumWidth(380);
    namePattern_ = new QLineEdit(QString::fromStdString(values_.namePattern), this);
    namePattern_->setPlaceholderText(QStringLiteral("{artist}/{album}/{track:02} {title}"));
    namePattern_->setToolTip(
        tr("Fields: {artist} {albumartist} {album} {title} {track} {disc} {year} {genre} "
           "{composer} {filename} {ext} {folder}. {track:02} pads a number with zeros; "
           "{albumartist|artist|Unknown} falls back on the next field, then on the text; "
           "\"/\" makes a folder. Empty: each target keeps its source file's name."));
    portable_ = new QCheckBox(tr("Names &usable on FAT, exFAT and NTFS drives"), this);
    portable_->setChecked(values_.portableNames);
    preview_ = new QLabel(this);
    preview_->setWordWrap(true);
    preview_->setIndent(20);
    preview_->setMinimumWidth(380);
    // File names and tag text can contain characters such as "<b>", which a label left to detect
    // the format could render as markup.
    preview_->setTextFormat(Qt::PlainText);
    browseOutput_ = new QCheckBox(tr("&Browse output folder while conversion is complete"), this);
    browseOutput_->setChecked(values_.browseOutputFolder);

    targetExists_ = new QComboBox(this);
    AddCodeItem(*targetExists_, tr("Auto rename (add number at end of file name)"),
                TARGET_EXISTS_RENAME);
    AddCodeItem(*targetExists_, tr("Overwrite"), TARGET_EXISTS_OVERWRITE);
    AddCodeItem(*targetExists_, tr("Skip (not convert)"), TARGET_EXISTS_SKIP);
    allPairs_ = new QCheckBox(tr("Convert between all &formats (WAV and MP3 too)"), this);
    allPairs_->setChecked(values_.convertAllPairs);
    downmix_ = new QCheckBox(tr("&Mix surround sources down to stereo"), this);
    downmix_->setChecked(values_.downmixSurround);
    // Both apply to every target, so they sit with the other sample choices, not on one page.
    dither_ = new QCheckBox(tr("&Dither where samples lose bits"), this);
    dither_->setChecked(values_.dither);
    dither_->setToolTip(
        tr("A wider source written as 16 or 8 bits gets TPDF dither, which turns rounding "
           "distortion into a faint even hiss. Off: plain rounding."));
    lossyAsFloat_ = new QCheckBox(tr("Decode &lossy sources to float samples"), this);
    lossyAsFloat_->setChecked(values_.lossyAsFloat);
    lossyAsFloat_->setToolTip(
        tr("OGG Vorbis, Opus and MP3 sources are decoded to 32-bit float samples instead of 16 "
           "bits, keeping their quietest detail and any peaks above full scale. A WAV target in "
           "Auto mode is then a float WAV."));
    jobs_ = new QSpinBox(this);
    jobs_->setRange(0, AppSettings::kMaxConvertJobs);
    // Qt shows this text in place of the minimum, so a stored 0 reads "One per core" and 1 upwards
    // appear as numbers.
    jobs_->setSpecialValueText(tr("One per core"));
    jobs_->setValue(values_.convertJobs);
    jobs_->setMinimumWidth(110);
    verify_ = new QComboBox(this);
    AddCodeItem(*verify_, tr("Never"), VERIFY_NONE);
    AddCodeItem(*verify_, tr("Lossless targets (WAV, FLAC)"), VERIFY_LOSSLESS);
    AddCodeItem(*verify_, tr("Every target"), VERIFY_ALL);

    auto* folderBox = new QGroupBox(tr("Destination"), this);
    auto* folderGrid = new QGridLayout(folderBox);
    folderGrid->setHorizontalSpacing(8);
    folderGrid->setVerticalSpacing(7);
    auto* choiceLabel = new QLabel(tr("&Output Folder:"), folderBox);
    // The label's buddy receives the focus when the user presses the shortcut letter marked with
    // "&" in the label; a plain QLabel cannot take it itself.
    choiceLabel->setBuddy(folderChoice_);
    auto* folderLabel = new QLabel(tr("&Specific Folder:"), folderBox);
    folderLabel->setBuddy(folder_);
    folderGrid->addWidget(choiceLabel, 0, 0);
    folderGrid->addWidget(folderChoice_, 0, 1, Qt::AlignLeft);
    folderGrid->addWidget(folderLabel, 1, 0);
    folderGrid->addWidget(folder_, 1, 1);
    folderGrid->addWidget(browse_, 1, 2);
    folderGrid->addWidget(createDirs_, 2, 0, 1, 3);
    folderGrid->addWidget(example_, 3, 0, 1, 3);
    auto* patternLabel = new QLabel(tr("Name &pattern:"), folderBox);
    patternLabel->setBuddy(namePattern_);
    folderGrid->addWidget(patternLabel, 4, 0);
    folderGrid->addWidget(namePattern_, 4, 1, 1, 2);
    folderGrid->addWidget(portable_, 5, 0, 1, 3);
    folderGrid->addWidget(preview_, 6, 0, 1, 3);
    folderGrid->addWidget(browseOutput_, 7, 0, 1, 3);
    // The middle column takes the spare width, so the folder and pattern fields grow with the page
    // while the labels and Browse keep their size.
    folderGrid->setColumnStretch(1, 1);

    auto* conversionBox = new QGroupBox(tr("Conversion"), this);
    auto* conversionGrid = new QGridLayout(conversionBox);
    conversionGrid->setHorizontalSpacing(8);
    conversionGrid->setVerticalSpacing(7);
    auto* existsLabel = new QLabel(tr("When target file exists "), conversionBox);
    existsLabel->setBuddy(targetExists_);
    auto* jobsLabel = new QLabel(tr("Files converted &at once:"), conversionBox);
    jobsLabel->setBuddy(jobs_);
    conversionGrid->addWidget(existsLabel, 0, 0);
    conversionGrid->addWidget(targetExists_, 0, 1, Qt::AlignLeft);
    conversionGrid->addWidget(allPairs_, 1, 0, 1, 2);
    conversionGrid->addWidget(downmix_, 2, 0, 1, 2);
    conversionGrid->addWidget(dither_, 3, 0, 1, 2);
    conversionGrid->addWidget(lossyAsFloat_, 4, 0, 1, 2);
    conversionGrid->addWidget(jobsLabel, 5, 0);
    conversionGrid->addWidget(jobs_, 5, 1, Qt::AlignLeft);
    auto* verifyLabel = new QLabel(tr("&Verify targets:"), conversionBox);
    verifyLabel->setBuddy(verify_);
    conversionGrid->addWidget(verifyLabel, 6, 0);
    conversionGrid->addWidget(verify_, 6, 1, Qt::AlignLeft);
    conversionGrid->setColumnStretch(1, 1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(10);
    page->addWidget(folderBox);
    page->addWidget(conversionBox);
    // The stretch takes the spare height and keeps both groups at the top.
    page->addStretch(1);

    // A stored code no item stands for shows the first item, which OK then stores.
    if (SelectCodeOrFirst(*folderChoice_, values_.folderChoice) != OUTPUT_SPECIFIED_FOLDER) {
        SetFolderControlsEnabled(false);
    }
    SelectCodeOrFirst(*targetExists_, values_.targetExists);
    // Verification falls back to the second item, lossless targets, rather than to the first, so
    // an unknown code does not switch it off.
    if (!SelectNumber(*verify_, values_.verifyTargets)) verify_->setCurrentIndex(1);

    // activated fires for user picks and not for setCurrentIndex, so selecting an item from code
    // does not run OnFolderChoiceChosen; such code must update the folder controls itself.
    connect(folderChoice_, &QComboBox::activated, this, &COptOutputPage::OnFolderChoiceChosen);
    connect(browse_, &QPushButton::clicked, this, &COptOutputPage::OnBrowse);
    connect(namePattern_, &QLineEdit::textChanged, this, &COptOutputPage::ShowNamePreview);
    connect(portable_, &QCheckBox::toggled, this, &COptOutputPage::ShowNamePreview);
    // Needed when a specified folder is stored: the call above was skipped then, and the preview
    // and the state of the source-folder controls are still unset.
    ShowNamePreview();
}

// Copies the controls first, then checks the copy. A refusal carries the message and the field it
// concerns. values_ keeps the copied entries even when the page is refused, apart from
// targetExists, which is taken once both checks have passed.
std::optional<PageRefusal> COptOutputPage::OnKillActive() {
    TakeControlValues();
    // The folder is required only when the user asked for one; beside the source, an empty folder
    // field is accepted.
    if (values_.folderChoice == OUTPUT_SPECIFIED_FOLDER && values_.folder.empty()) {
        return PageRefusal{tr("Please choose an output folder."), folder_};
    }
    NamePatternError error;
    if (!NamePattern::Parse(values_.namePattern, &error)) {
        return PageRefusal{tr("The name pattern cannot be used. %1").arg(PatternProblemText(error)),
                           namePattern_};
    }
    values_.targetExists = SelectedNumber(*targetExists_).value_or(values_.targetExists);
    return std::nullopt;
}

// Stores the controls without the checks of OnKillActive, and takes targetExists itself because
// TakeControlValues leaves it out.
void COptOutputPage::OnApply() {
    TakeControlValues();
    values_.targetExists = SelectedNumber(*targetExists_).value_or(values_.targetExists);
}

// Copies every control except the target-exists list, which both callers that finish the page read
// themselves. Disabled controls are copied too, so a typed folder is kept while "Same as source
// file" is chosen.
void COptOutputPage::TakeControlValues() {
    // QString converts to and from std::string as UTF-8, so non-ASCII paths and patterns come back
    // unchanged.
    values_.folder = folder_->text().toStdString();
    values_.createDirs = createDirs_->isChecked();
    values_.namePattern = namePattern_->text().toStdString();
    values_.portableNames = portable_->isChecked();
    values_.browseOutputFolder = browseOutput_->isChecked();
    // With no item selected there is no number, and value_or keeps the code held before.
    values_.folderChoice = SelectedNumber(*folderChoice_).value_or(values_.folderChoice);
    values_.convertAllPairs = allPairs_->isChecked();
    values_.convertJobs = jobs_->value();
    values_.downmixSurround = downmix_->isChecked();
    values_.dither = dither_->isChecked();
    values_.lossyAsFloat = lossyAsFloat_->isChecked();
    values_.verifyTargets = SelectedNumber(*verify_).value_or(values_.verifyTargets);
}

void COptOutputPage::OnFolderChoiceChosen() {
    const std::optional<int32_t> choice = SelectedNumber(*folderChoice_);
    if (!choice) return;
    SetFolderControlsEnabled(*choice == OUTPUT_SPECIFIED_FOLDER);
}

// The chooser starts from the text in the folder field, including text not yet applied. If it
// returns nothing, the field stays as it is.
void COptOutputPage::OnBrowse() {
    TakeControlValues();
    QString start = folder_->text();
    const std::optional<QString> chosen = BrowseForFolder(
        this, tr("Please choose an output folder:"), true, start, PATH_MAX, chooseFolder_);
    if (!chosen) return;
    // The copy and the field are set together so that they agree before the next
    // TakeControlValues.
    values_.folder = chosen->toStdString();
    folder_->setText(*chosen);
}

// What the pattern makes of a file of the list, as it is typed.
void COptOutputPage::ShowNamePreview() {
    const std::string text = namePattern_->text().toStdString();
    // A pattern names the folders itself: the mirrored source folders are not made with one.
    const bool specified = SelectedNumber(*folderChoice_) == OUTPUT_SPECIFIED_FOLDER;
    // The source-folder box needs both a specified folder and an empty pattern: typing "{title}"
    // greys it and its example, and clearing the field frees them again.
    createDirs_->setEnabled(specified && text.empty());
    example_->setEnabled(specified && text.empty());
    NamePatternError error;
    const std::optional<NamePattern> pattern = NamePattern::Parse(text, &error);
    // Empty text is handled before the parse result is looked at, so it gets its own message
    // whatever Parse returned. The later branches rely on this order: Expand is reached only with
    // a parsed pattern and a sample file.
    if (text.empty()) {
        preview_->setText(tr("Each target keeps its source file's name."));
    } else if (!pattern) {
        preview_->setText(PatternProblemText(error));
    } else if (!nameSample_) {
        preview_->setText(tr("Add files to the list to see an example here."));
    } else {
        // The preview uses ".ogg" as a fixed example extension, whatever the real target format. A
        // sample without a tag passes a null pointer.
        const std::string name =
            pattern->Expand(NameFieldsOf(*nameSample_, sampleTag_ ? &*sampleTag_ : nullptr), ".ogg",
                            portable_->isChecked());
        // Both texts go into one arg call, so a "%2" inside the source file's name is not taken
        // for a placeholder.
        preview_->setText(tr("For example, %1 becomes %2.ogg")
                              .arg(QString::fromStdString(FileNameOf(nameSample_->sourcePath)),
                                   QString::fromStdString(name)));
    }
}

// Called with true when a specified folder is chosen and with false otherwise, at start-up and on
// each pick from the folder list.
void COptOutputPage::SetFolderControlsEnabled(bool enabled) {
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget* control : {static_cast<QWidget*>(folder_), static_cast<QWidget*>(browse_),
                             static_cast<QWidget*>(createDirs_), static_cast<QWidget*>(example_)}) {
        control->setEnabled(enabled);
    }
    // Must follow the loop: the loop enables createDirs_ and example_ regardless of the pattern,
    // and the preview greys them again when there is one. With a folder chosen and "{artist}"
    // typed, the folder field and Browse end up enabled and those two disabled.
    if (namePattern_ != nullptr) ShowNamePreview();
}

}  // namespace sonalto::ui
