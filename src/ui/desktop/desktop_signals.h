#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace sonalto::ui {

// What the window tells the desktop outside its own windows: a batch's progress on the
// program's dock or task bar entry, and a notification. Where the desktop offers neither, the
// calls do nothing and say nothing.
class DesktopSignals {
  public:
    virtual ~DesktopSignals() = default;
    // `fraction` from 0 to 1; `visible` false takes the progress off the entry.
    virtual void ShowLauncherProgress(double fraction, bool visible) = 0;
    // With the program's icon; `openFolder`, when given, is offered as the "Open folder" action
    // where the notification server offers actions, and runs when the user chooses it.
    virtual void Notify(const QString& summary, const QString& body,
                        std::function<void()> openFolder) = 0;
};

// The signals on the session bus: the launcher entry's Update signal, which docks of several
// desktops read, and the notification service's Notify call, sent without waiting for a reply.
std::shared_ptr<DesktopSignals> SessionBusSignals();

}  // namespace sonalto::ui
