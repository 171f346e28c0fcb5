#include "ui/runs/progress_dialogs.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "ui/look/dialog_units.h"
#include "ui/look/palette.h"

namespace sonalto::ui {
namespace {

// The dialogs' layout in dialog units of the window's 8-point font (6 x 13 pixels), as the main
// window's own layout is.
QRect Units(int x, int y, int width, int height) {
    return DialogUnits(6, 13).Rect(x, y, width, height);
}

constexpr int kDialogWidthUnits = 320;

}  // namespace

ProgressDialog::ProgressDialog(QWidget* owner, int lines, bool draggable)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), draggable_(draggable) {
    setModal(false);
    setObjectName(QStringLiteral("progressDialog"));
    setStyleSheet(PaletteStyleSheet(
        "#progressDialog { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 {kAlternateRow}, stop:1 {kGradientBottom}); }"
        "QLabel { color: {kNavy}; }"
        "QProgressBar { border: 1px solid {kControlEdge}; border-radius: 2px; background: "
        "{kWhite}; }"
        "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 {kBarTop}, stop:1 {kBarBottom}); }"
        "QPushButton { color: {kCommandText}; padding: 2px 4px;"
        " border: 1px solid {kControlEdge}; border-radius: 3px; background: qlineargradient(x1:0, "
        "y1:0,"
        " x2:0, y2:1, stop:0 {kWhite}, stop:1 {kButtonBottom}); }"
        "QPushButton:hover { border-color: {kButtonHoverEdge}; background: qlineargradient(x1:0, "
        "y1:0,"
        " x2:0, y2:1, stop:0 {kButtonHoverTop}, stop:1 {kButtonHoverBottom}); }"
        "QPushButton:pressed { padding: 3px 3px 1px 5px; }"));
    const int heightUnits = lines == 1 ? 62 : 95;
    setFixedSize(Units(0, 0, kDialogWidthUnits, heightUnits).size());
    for (int line = 0; line < lines; ++line) {
        texts_[line] = new QLabel(this);
        texts_[line]->setGeometry(Units(7, 7 + 32 * line, 306, 8).adjusted(0, -2, 0, 2));
        texts_[line]->setTextFormat(Qt::PlainText);
        bars_[line] = new QProgressBar(this);
        bars_[line]->setGeometry(Units(7, 18 + 32 * line, 306, 13));
        bars_[line]->setTextVisible(false);
        bars_[line]->setRange(0, 1);
        bars_[line]->setValue(0);
    }
    cancelButton_ = new QPushButton(tr("Cancel"), this);
    cancelButton_->setGeometry(lines == 1 ? Units(134, 39, 50, 16) : Units(135, 72, 50, 16));
    cancelButton_->setAutoDefault(false);
    cancelButton_->setDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, &ProgressDialog::Cancel);
}

// `cancel` is captured by reference and must stay alive as long as the button can be pressed.
// Since closing deletes the dialog, a caller that keeps a pointer to it should hold a QPointer.
void ProgressDialog::AttachTo(CancelFlag& cancel) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    connect(this, &ProgressDialog::cancelRequested, this, [&cancel] { cancel.Request(); });
}

void ProgressDialog::Cancel() {
    // Repeated clicks and close requests after the first are ignored, so cancelRequested is
    // emitted once at most.
    if (cancelled_) return;
    cancelled_ = true;
    emit cancelRequested();
}

void ProgressDialog::Finish() {
    // Must be set before close(), because closeEvent would otherwise take the call for a user's
    // request and refuse it.
    finished_ = true;
    close();
}

void ProgressDialog::reject() {
    // Esc and the dialog's own cancel operation do nothing; only the button stops the run.
}

void ProgressDialog::keyPressEvent(QKeyEvent* event) {
    // Enter is swallowed along with Esc, so that a key typed out of habit cannot stop a long run.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog's own handler is not called: it would go through reject(), which does nothing here.
void ProgressDialog::closeEvent(QCloseEvent* event) {
    if (finished_) {
        event->accept();
        return;
    }
    // The run still needs the dialog: a close request from the user counts as Cancel.
    event->ignore();
    Cancel();
}

void ProgressDialog::mousePressEvent(QMouseEvent* event) {
    if (draggable_ && event->button() == Qt::LeftButton && windowHandle() != nullptr) {
        // The window system carries out the move, so no mouse-move handling is needed here.
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void ProgressDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred over the owner, or in the screen's work area when the owner is not on screen.
    const QWidget* owner = parentWidget();
    QRect area;
    if (owner != nullptr && owner->isVisible() && !owner->isMinimized()) {
        area = owner->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    // Runs on each show, so a position set earlier is lost. For an owner at (100, 100) sized 800 x
    // 600 and a dialog of 480 x 124, the centres are (499, 399) and (239, 61), which puts the
    // dialog at (260, 338).
    if (area.isValid()) move(area.center() - rect().center());
}

void ProgressDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The thin frame a captionless dialog keeps.
    QPainter painter(this);
    painter.setPen(palette::kWindowBorder);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the right and
    // bottom edges are pulled in to stay visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // A band of the window's title colour along the top edge ties the dialog to the window.
    painter.fillRect(QRect(1, 1, width() - 2, 3), palette::kNavy);
}

CAddProgressDlg::CAddProgressDlg(QWidget* owner) : ProgressDialog(owner, 1, false) {
    setWindowTitle(tr("Adding files"));
    bar(0)->setAccessibleName(tr("Progress"));
}

void CAddProgressDlg::SetText(const QString& value) {
    if (text(0)->text() != value) text(0)->setText(value);
}

void CAddProgressDlg::SetBar(int position, int range) {
    // The range goes first because QProgressBar ignores a value outside it: position 7 of 40 would
    // be dropped while the maximum is still 1. A range of 0 is raised to 1 to avoid the busy
    // indicator.
    if (bar(0)->maximum() != std::max(range, 1)) bar(0)->setRange(0, std::max(range, 1));
    bar(0)->setValue(position);
}

CConvertProgressDlg::CConvertProgressDlg(QWidget* owner) : ProgressDialog(owner, 2, true) {
    setWindowTitle(tr("Converting"));
    bar(0)->setAccessibleName(tr("File progress"));
    bar(1)->setAccessibleName(tr("Batch progress"));
}

void CConvertProgressDlg::SetFileText(const QString& value) {
    // Several files at once make a long line: their names give way in the middle, so the start
    // and the percentage at the end stay in view; the whole line is the label's tooltip.
    const QString shown =
        text(0)->fontMetrics().elidedText(value, Qt::ElideMiddle, text(0)->width());
    if (text(0)->text() != shown) text(0)->setText(shown);
    const QString whole = shown == value ? QString() : value;
    if (text(0)->toolTip() != whole) text(0)->setToolTip(whole);
}

void CConvertProgressDlg::SetFileBar(int position, int range) {
    if (bar(0)->maximum() != std::max(range, 1)) bar(0)->setRange(0, std::max(range, 1));
    bar(0)->setValue(position);
}

void CConvertProgressDlg::SetBatchText(const QString& value) {
    if (text(1)->text() != value) text(1)->setText(value);
}

int CConvertProgressDlg::FileBarWidth() const {
    return bar(0)->width();
}

void CConvertProgressDlg::SetBatchBar(int position, int range) {
    if (bar(1)->maximum() != std::max(range, 1)) bar(1)->setRange(0, std::max(range, 1));
    bar(1)->setValue(position);
}

}  // namespace sonalto::ui
