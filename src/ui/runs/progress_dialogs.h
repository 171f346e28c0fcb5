#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "base/cancel_flag.h"

namespace sonalto::ui {

// The small frameless dialogs that show a long run and let the user stop it. They hold no logic
// beyond the cancel flag: the run's owner sets every text and bar. Cancel (and a close request
// from the user) only sets the flag; Esc does nothing; the owner closes the dialog when the run
// has ended. Each run gets a dialog of its own, so `cancelled` starts false.
class ProgressDialog : public QDialog {
    Q_OBJECT

  public:
    bool cancelled() const { return cancelled_; }
    // Closes the dialog for good, at the end of the run.
    void Finish();

    // Ready for a run: window-modal (the window takes no input meanwhile), deleted once closed,
    // and its Cancel button raising `cancel`.
    void AttachTo(CancelFlag& cancel);

  signals:
    // The user asked to stop (once).
    void cancelRequested();

  protected:
    // `lines` text-and-bar pairs; `draggable`: a press on the background moves the dialog.
    ProgressDialog(QWidget* owner, int lines, bool draggable);

    QLabel* text(int line) const { return texts_[line]; }
    QProgressBar* bar(int line) const { return bars_[line]; }

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

  private:
    void Cancel();

    QLabel* texts_[2] = {};
    QProgressBar* bars_[2] = {};
    QPushButton* cancelButton_ = nullptr;
    bool cancelled_ = false;
    bool draggable_ = false;
    bool finished_ = false;
};

// One line and one bar while files are searched and added to the list. Not draggable.
class CAddProgressDlg : public ProgressDialog {
    Q_OBJECT

  public:
    explicit CAddProgressDlg(QWidget* owner);
    void SetText(const QString& text);
    void SetBar(int position, int range);
};

// Two lines and two bars while a batch converts: the file in hand above, the position in the
// batch below. Dragged by its background.
class CConvertProgressDlg : public ProgressDialog {
    Q_OBJECT

  public:
    explicit CConvertProgressDlg(QWidget* owner);
    void SetFileText(const QString& text);
    void SetFileBar(int position, int range);
    void SetBatchText(const QString& text);
    void SetBatchBar(int position, int range);
    // The upper bar's width in pixels: it moves at most once per pixel.
    int FileBarWidth() const;
};

}  // namespace sonalto::ui
