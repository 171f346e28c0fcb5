/*
 * Keeps a tag choice and a fixed tag side by side, so switching the choice does not lose the tag.
 * The radio buttons hold the choice, while tag_ holds the record and is replaced only when the
 * editor is accepted. The owner reads both through choice() and tag(). The grid's last row is an
 * empty stretch that addRow() relies on.
 */
#include "ui/options/tag_group.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

#include "tags/tag_option.h"
#include "ui/options/tag_editor_dialog.h"

namespace sonalto::ui {

TagGroup::TagGroup(int32_t choice, const TagInfo& tag, QWidget* parent)
    : QGroupBox(tr("Tag"), parent), tag_(tag), otherChoice_(choice) {
    buttons_ = new QButtonGroup(this);
    auto* grid = new QGridLayout(this);
    const std::pair<int32_t, QString> options[] = {
        {TAG_FIXED, tr("Add &ID3 tag")},
        {TAG_FROM_SOURCE, tr("&Keep ID3 tag")},
        {TAG_NONE, tr("&No ID3 tag")},
    };
    int row = 0;
    for (const auto& [code, text] : options) {
        auto* button = new QRadioButton(text, this);
        buttons_->addButton(button, code);
        grid->addWidget(button, row++, 0);
    }
    edit_ = new QPushButton(tr("Edit ID3 &tag"), this);
    // Otherwise Enter could press this button when the group sits in a dialog.
    edit_->setAutoDefault(false);
    grid->addWidget(edit_, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);

    // button() returns null for a code without a button; then none is checked and choice() falls
    // back to otherChoice_.
    if (QAbstractButton* current = buttons_->button(choice)) current->setChecked(true);
    edit_->setEnabled(choice == TAG_FIXED);
    connect(buttons_, &QButtonGroup::idClicked, this, &TagGroup::onChoiceClicked);
    connect(edit_, &QPushButton::clicked, this, &TagGroup::onEdit);
}

// The new field takes over the stretch row and the stretch moves down one. After construction the
// buttons fill rows 0 to 2 and rowCount() is 4, so the first field lands in row 3 and row 4
// becomes the stretch.
void TagGroup::addRow(const QString& label, QWidget* field) {
    auto* grid = static_cast<QGridLayout*>(layout());
    const int row = grid->rowCount() - 1;  // the last row is the stretch
    grid->setRowStretch(row, 0);
    auto* text = new QLabel(label, this);
    text->setBuddy(field);
    grid->addWidget(text, row, 0);
    grid->addWidget(field, row, 1, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    grid->setRowStretch(row + 1, 1);
}

int32_t TagGroup::choice() const {
    // No button checked: a stored code no button stands for, handed back as it came.
    const int checked = buttons_->checkedId();
    return checked >= 0 ? checked : otherChoice_;
}

void TagGroup::onChoiceClicked() {
    edit_->setEnabled(choice() == TAG_FIXED);
}

void TagGroup::onEdit() {
    // One editor at a time; a second would start from the same tag_ and the later OK would win.
    if (editor_ != nullptr) return;
    // Window-modal without a loop of its own, like every dialog the options open.
    editor_ = new TagEditorDialog(tag_, this);
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    // Deletion on close waits for the event loop, so editor_ is still alive here. Cancelling
    // leaves tag_ as it was.
    connect(editor_, &QDialog::accepted, this, [this] { tag_ = editor_->toTag(tag_); });
    connect(editor_, &QObject::destroyed, this, [this] { editor_ = nullptr; });
    editor_->open();
}

}  // namespace sonalto::ui
