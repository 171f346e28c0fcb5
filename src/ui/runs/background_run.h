#pragma once

#include <QObject>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>
#include <mutex>

namespace sonalto::ui {

// Runs one long piece of work on a thread of its own and hands what it reports to the window's
// thread at most about 30 times a second. The work writes its reports into a shared record under
// `lock()`; `deliver` runs on the window's thread on every tick, and once more after the work
// has ended, to take them out.
class BackgroundRun : public QObject {
    Q_OBJECT

  public:
    static constexpr int kTickMs = 33;

    BackgroundRun(std::function<void()> work, std::function<void()> deliver,
                  QObject* parent = nullptr);
    ~BackgroundRun() override;

    void start();
    // Waits for the work to end (the owner asks it to stop first).
    void wait();
    std::mutex& lock() { return lock_; }

  signals:
    // On the window's thread, after the last delivery.
    void finished();

  private:
    void tick();

    std::function<void()> work_;
    std::function<void()> deliver_;
    std::mutex lock_;
    QThread* thread_ = nullptr;
    QTimer ticker_;
    bool done_ = false;
};

}  // namespace sonalto::ui
