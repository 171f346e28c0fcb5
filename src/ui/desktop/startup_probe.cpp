/*
 * Reports the moment a window first appears, through an event filter on its native window that
 * fires once and then removes itself.
 */
#include "ui/desktop/startup_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>

namespace sonalto::ui {
namespace {

constexpr char kProbeVariable[] = "SONALTO_STARTUP_PROBE";

class ExposeProbe : public QObject {
  public:
    ExposeProbe(QWindow& window, bool quit) : QObject(&window), window_(window), quit_(quit) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An expose event also comes when a window stops being visible, so isExposed is checked as
        // well.
        if (watched == &window_ && event->type() == QEvent::Expose && window_.isExposed()) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            // Seconds are widened before the multiplication: 12 s and 345 ns print as 12000000345.
            std::fprintf(stderr, "exposed-at-ns %lld\n",
                         static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stderr);
            window_.removeEventFilter(this);
            // Quit once this expose has been painted.
            if (quit_) QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
            // Deleted later, not here, because this object's own method is still running.
            deleteLater();
        }
        // The event goes on to the window, which still has to paint.
        return false;
    }

  private:
    QWindow& window_;
    bool quit_;
};

}  // namespace

void WatchFirstExpose(QWidget& window) {
    // The native window exists only once the widget has been created or shown; before that there
    // is nothing to watch.
    if (!qEnvironmentVariableIsSet(kProbeVariable) || window.windowHandle() == nullptr) return;
    const bool quit = qEnvironmentVariable(kProbeVariable) == QLatin1String("quit");
    window.windowHandle()->installEventFilter(new ExposeProbe(*window.windowHandle(), quit));
}

}  // namespace sonalto::ui
