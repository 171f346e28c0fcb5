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

// Tells the desktop how a batch goes: its progress on the launcher entry while it runs (once
// per percent at most), and at its end, when it ran at least `notifyAfter` and the user is not
// at the window, a notification of how many files it converted and how many failed.
class BatchAnnouncer : public QObject {
    Q_OBJECT

  public:
    // `userIsHere` is asked at the batch's end, while its dialog is still open.
    BatchAnnouncer(std::shared_ptr<DesktopSignals> desktop, std::chrono::milliseconds notifyAfter,
                   std::function<bool()> userIsHere, QObject* parent = nullptr);

    // Takes the progress off the entry if the batch never reached its end.
    ~BatchAnnouncer() override;

    void Begin();
    void Progress(int position, int range);
    void End(int converted, int failed);

  private:
    std::shared_ptr<DesktopSignals> desktop_;
    std::chrono::milliseconds notifyAfter_;
    std::function<bool()> userIsHere_;
    QElapsedTimer clock_;
    int percent_ = -1;
};

class BatchSession;

// Announces `session` from now to its end; the announcer lives as long as the session.
void AnnounceBatch(BatchSession& session, std::shared_ptr<DesktopSignals> desktop,
                   std::chrono::milliseconds notifyAfter, std::function<bool()> userIsHere);

}  // namespace sonalto::ui
