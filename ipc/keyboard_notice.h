#pragma once
// Notices between the programs of one user that share the keyboard (the window, r5ctl,
// the automatic switcher): which profile the last of them made current. Kept as a small
// file in the runtime folder, replaced in one step; the others follow it through the
// file system's change notification, so nobody polls the keyboard.
#include <QObject>
#include <QString>

#include <optional>

class QFileSystemWatcher;

namespace ipc {

struct ProfileNotice {
    int profile = -1; // from 0
    qint64 pid = 0;   // the program that made it current
    qint64 stamp = 0; // when, in ns of the realtime clock: two notices of one profile differ
};

// After a successful switch (or a read of the keyboard's profile). False with *error when
// the runtime folder cannot be written; the switch itself stands.
bool publishProfile(int profile, QString *error = nullptr);
std::optional<ProfileNotice> readProfileNotice();

// Tells of notices that other processes publish.
class NoticeWatcher : public QObject {
    Q_OBJECT
public:
    explicit NoticeWatcher(QObject *parent = nullptr);
    bool isActive() const;

signals:
    void profileChanged(int profile);

private:
    void check();

    QFileSystemWatcher *watcher_ = nullptr;
    qint64 lastStamp_ = 0;
};

} // namespace ipc
