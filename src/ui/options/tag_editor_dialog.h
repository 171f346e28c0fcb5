#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>

#include "tags/tag_info.h"
#include "ui/options/step_spin_ctrl.h"

namespace sonalto::ui {

// "Edit ID3 tag": the fixed tag written into targets, within the limits of an ID3 version 1
// block: 30 characters a text, a four-digit year, track 0 to 255, a genre of the table or none.
class TagEditorDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kTextCharacters = 30;
    static constexpr int kYearDigits = 4;
    static constexpr int kMaxTrack = 255;

    explicit TagEditorDialog(const TagInfo& tag, QWidget* parent = nullptr);

    // `tag` with what the dialog holds: a track above 0 is a track, 0 none.
    TagInfo toTag(const TagInfo& tag) const;

    QCheckBox& fileNameCheck() { return *fileName_; }
    QLineEdit& title() { return *title_; }
    CStepSpinCtrl& track() { return *track_; }
    QLineEdit& artist() { return *artist_; }
    QLineEdit& album() { return *album_; }
    QLineEdit& year() { return *year_; }
    QComboBox& genre() { return *genre_; }
    QLineEdit& comment() { return *comment_; }
    QDialogButtonBox& buttons() { return *buttons_; }

  private:
    QLineEdit* textBox(const std::string& text, int limit);
    void fillGenres(int32_t genre);

    QCheckBox* fileName_;
    QLineEdit* title_;
    CStepSpinCtrl* track_;
    QLineEdit* artist_;
    QLineEdit* album_;
    QLineEdit* year_;
    QComboBox* genre_;
    QLineEdit* comment_;
    QDialogButtonBox* buttons_;
};

}  // namespace sonalto::ui
