#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>

#include "tags/tag_info.h"

namespace sonalto::ui {

class TagEditorDialog;

// Which tag a target gets: the fixed tag ("Add &ID3 tag", edited with "Edit ID3 &tag"), the
// source's own, or none. The buttons' ids are the stored tag option codes.
class TagGroup : public QGroupBox {
    Q_OBJECT

  public:
    TagGroup(int32_t choice, const TagInfo& tag, QWidget* parent = nullptr);

    int32_t choice() const;
    const TagInfo& tag() const { return tag_; }
    QButtonGroup& buttons() { return *buttons_; }
    QPushButton& editButton() { return *edit_; }
    // Adds a labelled field under the buttons, for a setting of the target format's tag.
    void addRow(const QString& label, QWidget* field);
    // The tag editor while it is open.
    TagEditorDialog* editor() const { return editor_; }

  private:
    void onChoiceClicked();
    void onEdit();

    QButtonGroup* buttons_;
    QPushButton* edit_;
    TagInfo tag_;
    int32_t otherChoice_;  // a stored choice no button stands for
    TagEditorDialog* editor_ = nullptr;
};

}  // namespace sonalto::ui
