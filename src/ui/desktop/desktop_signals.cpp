/*
 * Sends launcher progress and notifications over the D-Bus session bus. Each call gets the bus,
 * returns quietly when there is no connection, and otherwise sends one message without waiting for
 * an answer. The sender keeps no state between calls.
 */
#include "ui/desktop/desktop_signals.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

#include "ui/look/app_caption.h"

namespace sonalto::ui {
namespace {

// The program's desktop file, without ".desktop".
QString DesktopEntry() {
    const QString name = QGuiApplication::desktopFileName();
    return name.isEmpty() ? QStringLiteral("sonaltix") : name;
}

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
        // The + binds tighter than <<, so the address is joined first and goes in as a single
        // argument.
        update << QStringLiteral("application://") + DesktopEntry() + QStringLiteral(".desktop")
               << properties;
        bus.send(update);
    }

    void Notify(const QString& summary, const QString& body) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return;
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"),
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
        const QVariantMap hints{{QStringLiteral("desktop-entry"), DesktopEntry()}};
        // The order and types are fixed by the notification interface: program name, id to
        // replace, icon, summary, body, actions, hints, timeout. The id must be unsigned, hence
        // 0U, and 0 replaces nothing; -1 leaves the timeout to the server.
        call << QString::fromLatin1(kAppCaption) << 0U << QStringLiteral("sonaltix") << summary
             << body << QStringList() << hints << -1;
        // No reply is awaited: without the service the call fails on the bus, unseen.
        bus.send(call);
    }
};

}  // namespace

std::shared_ptr<DesktopSignals> SessionBusSignals() {
    return std::make_shared<SessionBus>();
}

}  // namespace sonalto::ui
