#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace sonalto::ui {

// One window per user: the first start listens on a local socket of the user's own, and a later
// start hands its files to it instead of opening a second window.
class InstanceChannel : public QObject {
    Q_OBJECT

  public:
    // The socket of this user: in the user's runtime folder when there is one (private to the
    // user), else in the temporary folder under a name that carries the user's id.
    static QString DefaultName();

    explicit InstanceChannel(QString name = DefaultName(), QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Sends `paths` to the window of a start before this one. True when it took them; false when
    // no window listens (or it did not answer in time).
    bool SendToRunning(const QStringList& paths, int timeoutMs = 3000) const;
    // Starts listening; false when another start holds the name and answers. A socket file left
    // by a start that ended abnormally is replaced.
    bool Listen();

    const QString& name() const { return name_; }

  signals:
    // Another start asked for these paths (absolute) to be added.
    void pathsReceived(const QStringList& paths);

  private:
    void OnConnection();

    QString name_;
    std::unique_ptr<QLocalServer> server_;
};

// The command line's file arguments as absolute paths: relative ones against the current folder,
// "file:" addresses as the local paths they name.
QStringList AbsolutePaths(const QStringList& arguments);

}  // namespace sonalto::ui
