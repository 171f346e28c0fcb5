/*
 * Turns batch progress and notifications into D-Bus messages on the session bus. Both methods
 * fetch the bus on each call and return silently when it is not connected. A notification without
 * a folder callback is sent and forgotten. One with a callback goes out asynchronously, and the id
 * in its reply is handed with the callback to actions_, so the two steps are tied together only
 * once the reply has arrived.
 */
#include "ui/desktop/desktop_signals.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

#include "ui/desktop/notification_actions.h"
#include "ui/look/app_caption.h"

namespace sonalto::ui {
namespace {

// The program's desktop file, without ".desktop".
QString DesktopEntry() {
    const QString name = QGuiApplication::desktopFileName();
    return name.isEmpty() ? QStringLiteral("sonaltix") : name;
}

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";

class SessionBus : public DesktopSignals {
  public:
    void ShowLauncherProgress(double fraction, bool visible) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return;
        QDBusMessage update = QDBusMessage::createSignal(
            QStringLiteral("/com/canonical/unity/launcherentry/sonaltix"),
            QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
        const QVariantMap properties{{QStringLiteral("progress"), fraction},
                                     {QStringLiteral("progress-visible"), visible}};
        update << QStringLiteral("application://") + DesktopEntry() + QStringLiteral(".desktop")
               << properties;
        bus.send(update);
    }

    void Notify(const QString& summary, const QString& body,
                std::function<void()> openFolder) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return;
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(kService), QString::fromLatin1(kPath),
            QString::fromLatin1(kService), QStringLiteral("Notify"));
        const QVariantMap hints{{QStringLiteral("desktop-entry"), DesktopEntry()}};
        // A server without actions shows the notification without its button.
        QStringList actions;
        if (openFolder) {
            // Actions travel as a flat list of pairs, a key and then its label, so the two entries
            // must stay together and in this order.
            actions << QString::fromLatin1(NotificationActions::kOpenFolder)
                    << QCoreApplication::translate("sonalto::ui::DesktopSignals", "Open folder");
        }
        // Order and D-Bus types must match the Notify signature: 0U is an unsigned id meaning that
        // no earlier notification is replaced, and the signed -1 leaves the display time to the
        // server.
        call << QString::fromLatin1(kAppCaption) << 0U << QStringLiteral("sonaltix") << summary
             << body << actions << hints << -1;
        if (!openFolder) {
            // No reply is awaited: without the service the call fails on the bus, unseen.
            bus.send(call);
            return;
        }
        // The reply names the notification, whose action comes back later as a signal; the
        // window's thread is never held up waiting for it.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), &actions_);
        // With actions_ as context and parent, destroying this object drops the connection and the
        // watcher, so the lambda cannot run with a dangling `this`.
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &actions_,
                         [this, openFolder = std::move(openFolder)](QDBusPendingCallWatcher* done) {
                             const QDBusPendingReply<uint> reply = *done;
                             // An error reply carries no id, so the callback is then simply
                             // dropped.
                             if (reply.isValid()) actions_.Expect(reply.value(), openFolder);
                             done->deleteLater();
                         });
    }

  private:
    NotificationActions actions_;
};

}  // namespace

std::shared_ptr<DesktopSignals> SessionBusSignals() {
    return std::make_shared<SessionBus>();
}

}  // namespace sonalto::ui
