#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "ui/desktop/desktop_signals.h"

namespace sonalto::ui {

// "Converted N files (M failed)".
QString BatchSummaryText(int converted, int failed);

// "N file(s) skipped", the body of a batch's notification when files were skipped.
QString BatchSkippedText(int skipped);

// Tells the desktop how a batch goes: its progress on the launcher entry while it runs (once
// per percent at most), and at its end, when the user is not at the window, a notification of
// how many files it converted, how many failed and how many it skipped: after a batch of at
// least `notifyAfter`, and after any batch in which files failed or were skipped. It offers to
// open the folder of the batch's first target.
class BatchAnnouncer : public QObject {
    Q_OBJECT

  public:
    // `userIsHere` is asked at the batch's end, while its dialog is still open.
    BatchAnnouncer(std::shared_ptr<DesktopSignals> desktop, std::chrono::milliseconds notifyAfter,
                   std::function<bool()> userIsHere, std::function<void()> openFolder = {},
                   QObject* parent = nullptr);

    // Takes the progress off the entry if the batch never reached its end.
    ~BatchAnnouncer() override;

    void Begin();
    void Progress(int position, int range);
    void End(int converted, int failed, int skipped = 0);

  private:
    std::shared_ptr<DesktopSignals> desktop_;
    std::chrono::milliseconds notifyAfter_;
    std::function<bool()> userIsHere_;
    std::function<void()> openFolder_;
    QElapsedTimer clock_;
    int percent_ = -1;
};

class BatchSession;

// Announces `session` from now to its end; the announcer lives as long as the session.
void AnnounceBatch(BatchSession& session, std::shared_ptr<DesktopSignals> desktop,
                   std::chrono::milliseconds notifyAfter, std::function<bool()> userIsHere,
                   std::function<void()> openFolder = {});

}  // namespace sonalto::ui
