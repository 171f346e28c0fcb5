#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace sonalto::ui {

class CMainDlg;

// Files named on the command line, of this start or of a later one, added to the window as
// dropped items are. A request that comes while the window adds or converts files, or while a
// dialog of it is open, waits for it and then goes in with whatever else waited.
class OpenRequests : public QObject {
    Q_OBJECT

  public:
    explicit OpenRequests(CMainDlg& window);

    // Brings the window to the front and adds `paths`, now or as soon as the window can.
    void Open(const QStringList& paths);
    bool pending() const { return !waiting_.isEmpty(); }

  private:
    void Raise();
    void TryAdd();

    CMainDlg& window_;
    QStringList waiting_;
    QTimer retry_;
};

}  // namespace sonalto::ui
