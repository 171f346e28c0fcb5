#include "ui/desktop/desktop_signals.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <map>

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
constexpr char kOpenFolderAction[] = "open-folder";

// The notifications shown with an action, by the id the server gave them, until the user
// chooses the action or the server closes them.
class NotificationActions : public QObject {
    Q_OBJECT

  public:
    NotificationActions() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                    QString::fromLatin1(kService), QStringLiteral("ActionInvoked"), this,
                    SLOT(invoked(uint, QString)));
        bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                    QString::fromLatin1(kService), QStringLiteral("NotificationClosed"), this,
                    SLOT(closed(uint, uint)));
    }
    void Expect(uint id, std::function<void()> action) { actions_[id] = std::move(action); }

  public slots:
    void invoked(uint id, const QString& key) {
        const auto found = actions_.find(id);
        if (found == actions_.end() || key != QLatin1String(kOpenFolderAction)) return;
        const std::function<void()> action = found->second;
        actions_.erase(found);
        action();
    }
    void closed(uint id, uint) { actions_.erase(id); }

  private:
    std::map<uint, std::function<void()>> actions_;
};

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
            actions << QString::fromLatin1(kOpenFolderAction)
                    << QCoreApplication::translate("sonalto::ui::DesktopSignals", "Open folder");
        }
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
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &actions_,
                         [this, openFolder = std::move(openFolder)](QDBusPendingCallWatcher* done) {
                             const QDBusPendingReply<uint> reply = *done;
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

#include "desktop_signals.moc"
