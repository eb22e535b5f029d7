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
bool operator==(const ProfileNotice &a, const ProfileNotice &b);

// A notice file holds no more; a larger one is not a notice.
inline constexpr qint64 kMaxNoticeBytes = 4096;

// The file's text: "profile=N", "pid=N" and "stamp=N" lines; other lines are ignored.
// Nothing without a profile from 0 to 255.
std::optional<ProfileNotice> parseProfileNotice(const QByteArray &text);
QByteArray formatProfileNotice(const ProfileNotice &notice);

// After a successful switch (or a read of the keyboard's profile). False with *error when
// the runtime folder cannot be written; the switch itself stands.
bool publishProfile(int profile, QString *error = nullptr);
bool writeProfileNotice(const ProfileNotice &notice, QString *error = nullptr);
// Nothing when there is no notice, or what is there is not a notice file (a FIFO, a
// device, a link, a file too large): a program must never hang or fail on it.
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
