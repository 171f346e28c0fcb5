#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>

namespace sonalto::ui {

// The notifications shown with an action, by the id the notification server gave them, until
// the user chooses the action (the server's ActionInvoked signal) or the server closes them.
class NotificationActions : public QObject {
    Q_OBJECT

  public:
    // The key of the "Open folder" action.
    static constexpr char kOpenFolder[] = "open-folder";

    // Listens to the notification server on the session bus, where there is one.
    NotificationActions();
    void Expect(uint id, std::function<void()> action);

  public slots:
    void invoked(uint id, const QString& key);
    void closed(uint id, uint reason);

  private:
    std::map<uint, std::function<void()>> actions_;
};

}  // namespace sonalto::ui
