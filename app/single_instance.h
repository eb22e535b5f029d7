#pragma once
// One window per user: the window, the keyboard and the data files belong to one program
// at a time. The first start holds a lock in the runtime folder and listens on a Unix
// socket there; a second start finds the lock held, asks the first (over the socket) to
// come to the front, and ends.
#include "ipc/file_lock.h"

#include <QObject>
#include <QString>

class QSocketNotifier;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        First,       // this process is the window
        Raised,      // another window runs and was asked to come to the front
        NotAnswering // another window holds the lock but does not answer
    };

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Decides this process's role. Without a runtime folder the process runs as the first
    // (there is no way to find another), and *why says so.
    Role claim(QString *why = nullptr);

signals:
    // A later start asked this window to come to the front.
    void raiseRequested();

private:
    void accept();
    // A connection waiting for its request: read as bytes arrive, never waited for.
    void serve(int fd);

    // Callers a window answers at once; more are dropped (a flood grows nothing).
    static constexpr int kMaxCallers = 16;
    // How long a caller may take to send its request.
    static constexpr int kCallerMs = 5000;

    ipc::FileLock lock_;
    int listenFd_ = -1;
    QString socketPath_;
    QSocketNotifier *notifier_ = nullptr;
    int callers_ = 0;
};
