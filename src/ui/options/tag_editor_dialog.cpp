/*
 * Turns a tag record into a form and the form back into a record. The constructor fills the
 * widgets and lays them out, and length limits are applied while the user types. The dialog stores
 * no result itself: after it is accepted, the caller must call toTag() while the dialog still
 * exists. That call starts from a record the caller passes in, so whatever the form does not show
 * is carried over.
 */
#include "ui/options/tag_editor_dialog.h"

#include <QCollator>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "tags/genres.h"
#include "ui/look/dialog_look.h"

namespace sonalto::ui {
namespace {

// A text that fits both the dialog's character limit and the tag record's field, which holds
// UTF-8 bytes: what the user sees is what gets stored, never cut later.
class TagTextValidator : public QValidator {
  public:
    TagTextValidator(int characters, int bytes, QObject* parent)
        : QValidator(parent), characters_(characters), bytes_(bytes) {}

    // Invalid, unlike Intermediate, makes the line edit refuse the keystroke at once. The byte
    // limit matters beyond ASCII: 16 Cyrillic letters are well within 30 characters but take 32
    // bytes in UTF-8, over the 31 allowed, while 30 ASCII letters pass both tests.
    State validate(QString& input, int&) const override {
        return input.size() <= characters_ && input.toUtf8().size() <= bytes_ ? Acceptable
                                                                              : Invalid;
    }

  private:
    int characters_;
    int bytes_;
};

// The record's text fields hold their size less the terminating zero.
constexpr int kTextFieldBytes = 31;

QLabel* Label(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

TagEditorDialog::TagEditorDialog(const TagInfo& tag, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Edit ID3 tag"));
    UseFixedDialogFrame(*this);
    ApplyDialogLook(*this);

    fileName_ = new QCheckBox(tr("Name as file name (not include extension)"), this);
    fileName_->setChecked(tag.useFileNameAsTitle != 0);
    title_ = textBox(FieldText(tag.title), kTextCharacters);
    artist_ = textBox(FieldText(tag.artist), kTextCharacters);
    album_ = textBox(FieldText(tag.album), kTextCharacters);
    comment_ = textBox(FieldText(tag.comment), kTextCharacters);
    year_ = new QLineEdit(this);
    year_->setMaxLength(kYearDigits);
    // The pattern also matches an empty text, so the year can be left out or be shorter than four
    // digits.
    year_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), year_));
    year_->setText(QString::fromStdString(FieldText(tag.year)));
    year_->setFixedWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("00000")) + 12);

    track_ = new CStepSpinCtrl(this);
    // The range comes before the value: a spin box starts with a maximum of 99 and would cut a
    // track of 200 down to that. SetStep() also checks its step against the range.
    track_->setRange(0, kMaxTrack);
    track_->SetStep(1);
    // A record without a track shows 0, which toTag() reads back as none. A number out of range is
    // brought to the nearest end, so 300 shows as 255.
    track_->setValue(tag.hasTrack != 0 ? std::clamp<int32_t>(tag.track, 0, kMaxTrack) : 0);
    track_->setAlignment(Qt::AlignRight);
    track_->setMinimumWidth(64);

    genre_ = new QComboBox(this);
    fillGenres(tag.genre);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(fileName_, 0, 1, 1, 4);
    grid->addWidget(Label(tr("&Title:"), title_, this), 1, 0);
    grid->addWidget(title_, 1, 1, 1, 2);
    grid->addWidget(Label(tr("&Track #:"), track_, this), 1, 3, Qt::AlignRight);
    grid->addWidget(track_, 1, 4);
    grid->addWidget(Label(tr("&Artist:"), artist_, this), 2, 0);
    grid->addWidget(artist_, 2, 1, 1, 4);
    grid->addWidget(Label(tr("Albu&m:"), album_, this), 3, 0);
    grid->addWidget(album_, 3, 1, 1, 4);
    grid->addWidget(Label(tr("&Year:"), year_, this), 4, 0);
    grid->addWidget(year_, 4, 1);
    grid->addWidget(Label(tr("&Genre:"), genre_, this), 4, 2, Qt::AlignRight);
    grid->addWidget(genre_, 4, 3, 1, 2);
    grid->addWidget(Label(tr("&Comment:"), comment_, this), 5, 0);
    grid->addWidget(comment_, 5, 1, 1, 4);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(2, 150);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(14);
    layout->addLayout(grid);
    layout->addWidget(buttons_);
    // Keeps the dialog at the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The title comes from the file name while the box is checked; what it holds is kept.
    title_->setEnabled(!fileName_->isChecked());
    // The signal clicked comes from the user's clicks and not from setChecked(), so the starting
    // state has to be set separately above.
    connect(fileName_, &QCheckBox::clicked, this,
            [this] { title_->setEnabled(!fileName_->isChecked()); });
}

// Makes a box with both limits: setMaxLength() counts characters only, and the validator adds the
// bytes. The box is the validator's parent and deletes it.
QLineEdit* TagEditorDialog::textBox(const std::string& text, int limit) {
    auto* box = new QLineEdit(this);
    box->setMaxLength(limit);
    box->setValidator(new TagTextValidator(limit, kTextFieldBytes, box));
    box->setText(QString::fromStdString(text));
    return box;
}

// Lists the genres by name. Sorting separates an item's position from its genre number, so the
// number goes along as item data, and both the selection here and toTag() go by that data, never
// by the index.
void TagEditorDialog::fillGenres(int32_t genre) {
    std::vector<std::pair<QString, int32_t>> genres;
    for (int32_t number = 0; number < kGenreCount; ++number) {
        genres.emplace_back(QString::fromStdString(GenreName(number)), number);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so names that compare equal keep the order of their numbers.
    std::stable_sort(genres.begin(), genres.end(), [&](const auto& a, const auto& b) {
        return collator.compare(a.first, b.first) < 0;
    });
    for (const auto& [name, number] : genres) genre_->addItem(name, number);
    genre_->setMaxVisibleItems(16);
    // With no genre (255) nothing is selected.
    genre_->setCurrentIndex(genre_->findData(genre));
}

// Works on a copy and leaves the argument alone, so the caller may assign the result over the same
// record.
TagInfo TagEditorDialog::toTag(const TagInfo& tag) const {
    TagInfo result = tag;
    result.useFileNameAsTitle = fileName_->isChecked() ? 1 : 0;
    const int track = track_->value();
    result.track = track;
    // Derived from the number so that the two fields agree: 7 gives a track, 0 gives none.
    result.hasTrack = track > 0 ? 1 : 0;
    // An index of -1 means no genre is selected. The mask keeps the number within one byte.
    result.genre = genre_->currentIndex() >= 0 ? (genre_->currentData().toInt() & 0xFF) : kNoGenre;
    // toStdString() gives UTF-8, the encoding whose bytes the validator counted. The title is read
    // even while its box is disabled.
    SetFieldText(result.title, title_->text().toStdString());
    SetFieldText(result.artist, artist_->text().toStdString());
    SetFieldText(result.album, album_->text().toStdString());
    SetFieldText(result.year, year_->text().toStdString());
    SetFieldText(result.comment, comment_->text().toStdString());
    return result;
}

}  // namespace sonalto::ui
