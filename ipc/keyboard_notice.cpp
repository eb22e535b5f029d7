#include "ipc/keyboard_notice.h"

#include "ipc/bounded_read.h"
#include "ipc/runtime_dir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileSystemWatcher>
#include <QSaveFile>

#include <chrono>

namespace ipc {

namespace {

QString noticePath(const QString &folder)
{
    return folder + QStringLiteral("/keyboard-profile");
}

} // namespace

bool operator==(const ProfileNotice &a, const ProfileNotice &b)
{
    return a.profile == b.profile && a.pid == b.pid && a.stamp == b.stamp;
}

std::optional<ProfileNotice> parseProfileNotice(const QByteArray &text)
{
    ProfileNotice notice;
    bool haveProfile = false;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &line : lines) {
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq);
        bool ok = false;
        const qint64 value = line.mid(eq + 1).trimmed().toLongLong(&ok);
        if (!ok)
            continue;
        if (key == "profile" && value >= 0 && value < 256) {
            notice.profile = int(value);
            haveProfile = true;
        } else if (key == "pid") {
            notice.pid = value;
        } else if (key == "stamp") {
            notice.stamp = value;
        }
    }
    if (!haveProfile)
        return std::nullopt;
    return notice;
}

QByteArray formatProfileNotice(const ProfileNotice &notice)
{
    return QStringLiteral("profile=%1\npid=%2\nstamp=%3\n").arg(notice.profile).arg(notice.pid).arg(notice.stamp).toLatin1();
}

bool writeProfileNotice(const ProfileNotice &notice, QString *error)
{
    const QString folder = runtimeFolder(error);
    if (folder.isEmpty())
        return false;
    const QByteArray text = formatProfileNotice(notice);
    // Replaced in one step, so a reader never sees half a notice.
    QSaveFile file(noticePath(folder));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(noticePath(folder), file.errorString());
        return false;
    }
    return true;
}

bool publishProfile(int profile, QString *error)
{
    ProfileNotice notice;
    notice.profile = profile;
    notice.pid = QCoreApplication::applicationPid();
    notice.stamp = qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count());
    return writeProfileNotice(notice, error);
}

std::optional<ProfileNotice> readProfileNotice()
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return std::nullopt;
    // Read by the window on its GUI thread too: never blocks, never reads much.
    QByteArray text;
    if (readBoundedFile(noticePath(folder), kMaxNoticeBytes, &text) != BoundedRead::Ok)
        return std::nullopt;
    return parseProfileNotice(text);
}

NoticeWatcher::NoticeWatcher(QObject *parent) : QObject(parent)
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return;
    if (const auto now = readProfileNotice())
        lastStamp_ = now->stamp;
    watcher_ = new QFileSystemWatcher(this);
    // The folder, not the file: a replaced file is a new one, which a file watch loses.
    if (!watcher_->addPath(folder)) {
        delete watcher_;
        watcher_ = nullptr;
        return;
    }
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &NoticeWatcher::check);
}

bool NoticeWatcher::isActive() const
{
    return watcher_ != nullptr;
}

void NoticeWatcher::check()
{
    const auto notice = readProfileNotice();
    if (!notice || notice->stamp == lastStamp_)
        return;
    lastStamp_ = notice->stamp;
    if (notice->pid != QCoreApplication::applicationPid())
        emit profileChanged(notice->profile);
}

} // namespace ipc
