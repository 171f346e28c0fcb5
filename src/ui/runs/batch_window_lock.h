#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace sonalto::ui {

// Holds a window while a batch runs in it. The batch's progress dialog is left without
// modality, so that the window's Minimize button (`stillUsable`) can be pressed; every other
// control of the window takes no mouse or keyboard input, as under a modal dialog, and keeps
// its look. When the window is minimised (by that button or by the desktop) the dialog leaves
// the screen with it, and it comes back with the window, where it was.
class BatchWindowLock : public QObject {
    Q_OBJECT

  public:
    // Call before `progress` is first shown.
    BatchWindowLock(QWidget& window, QWidget* progress, QWidget* stillUsable);
    ~BatchWindowLock() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool Blocks(QObject* receiver, const QEvent& event) const;
    void Follow();

    QWidget& window_;
    QPointer<QWidget> progress_;
    QPointer<QWidget> stillUsable_;
    QPoint progressCorner_;
    bool progressAway_ = false;
};

}  // namespace sonalto::ui
