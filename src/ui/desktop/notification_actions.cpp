/*
 * Runs a stored callback when a notification's action arrives over D-Bus: the constructor
 * subscribes, Expect stores by id, and a matching invoked or closed drops the entry.
 */
#include "ui/desktop/notification_actions.h"

#include <QDBusConnection>

namespace sonalto::ui {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";

}  // namespace

NotificationActions::NotificationActions() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Slots are matched by signature text at run time, so changing their parameter types still
    // compiles but loses the signal.
    bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                QString::fromLatin1(kService), QStringLiteral("ActionInvoked"), this,
                SLOT(invoked(uint, QString)));
    bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                QString::fromLatin1(kService), QStringLiteral("NotificationClosed"), this,
                SLOT(closed(uint, uint)));
}

void NotificationActions::Expect(uint id, std::function<void()> action) {
    actions_[id] = std::move(action);
}

void NotificationActions::invoked(uint id, const QString& key) {
    const auto found = actions_.find(id);
    if (found == actions_.end() || key != QLatin1String(kOpenFolder)) return;
    // Taken out and erased before the call, so the action may change the map without destroying
    // itself while running.
    const std::function<void()> action = std::move(found->second);
    actions_.erase(found);
    action();
}

void NotificationActions::closed(uint id, uint) {
    // An id already removed by invoked, or never stored, changes nothing here.
    actions_.erase(id);
}

}  // namespace sonalto::ui
