#include "store/atomic_file.h"

#include "store/data_lock.h"
#include "store/own_writes.h"
#include "store/regular_file.h"

#include "ipc/bounded_read.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Removes the temporary file unless it was renamed into place.
class TemporaryName {
public:
    explicit TemporaryName(const QString &path) : path_(path) {}
    ~TemporaryName()
    {
        if (!path_.isEmpty())
            QFile::remove(path_);
    }
    TemporaryName(const TemporaryName &) = delete;
    TemporaryName &operator=(const TemporaryName &) = delete;
    const QString &path() const { return path_; }
    void release() { path_.clear(); }

private:
    QString path_;
};

// The permissions a new file gets: 0666 less the umask, read without changing it (the
// umask call would, for a moment, for every thread).
QFileDevice::Permissions newFilePermissions()
{
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint m = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    mask = static_cast<mode_t>(m);
                break;
            }
        }
    }
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions p;
    if (mode & S_IRUSR)
        p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR)
        p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IRGRP)
        p |= QFileDevice::ReadGroup;
    if (mode & S_IWGRP)
        p |= QFileDevice::WriteGroup;
    if (mode & S_IROTH)
        p |= QFileDevice::ReadOther;
    if (mode & S_IWOTH)
        p |= QFileDevice::WriteOther;
    return p;
}

// Read-only in the sense a user means: no write permission at all, or none for us. (The
// access check alone would let root write over a file its owner protected.)
bool isReadOnly(const QString &path)
{
    struct stat st = {};
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &st) != 0)
        return false;
    return (st.st_mode & 0222) == 0 || ::access(native.constData(), W_OK) != 0;
}

bool syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

namespace store {

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QString resolveTarget(const QString &path)
{
    const QFileInfo link(path);
    // A link to a file is followed, as QSettings does, so the file it names gets the new
    // content and the link stays; a dangling link is not followed. Nor is one that leads
    // out of its own folder: whoever runs the write (root, on a user's data), a link
    // planted there must not have it replace a file elsewhere.
    if (link.isSymLink() && link.exists()) {
        const QString target = link.canonicalFilePath();
        const QString folder = QFileInfo(link.absolutePath()).canonicalFilePath();
        if (!folder.isEmpty() && target.startsWith(folder + QLatin1Char('/')))
            return target;
    }
    return path;
}

bool replaceFile(const QString &given, const ContentWriter &write, QString *error)
{
    if (given.isEmpty())
        return fail(error, QStringLiteral("empty file name"));
    const QString path = resolveTarget(given);
    const QFileInfo before(path);
    if (before.isSymLink() && before.exists())
        return fail(error, QStringLiteral("%1: a link to %2, outside its folder, which is not written through")
                               .arg(path, before.canonicalFilePath()));
    if (before.isDir() && !before.isSymLink())
        return fail(error, QStringLiteral("%1: not a regular file (a folder), so it is not replaced").arg(path));
    // A named pipe, a socket or a device in the file's place is replaced as a missing file
    // would be: the rename takes its name, and it is never opened, read or written.
    const bool existed = before.exists() && !before.isSymLink() && before.isFile();
    if (existed && isReadOnly(path))
        return fail(error, QStringLiteral("%1: the file is read-only").arg(path));
    const qint64 oldSize = existed ? before.size() : -1;
    const QDateTime oldTime = existed ? before.lastModified() : QDateTime();
    const QFileDevice::Permissions oldPermissions = existed ? before.permissions() : QFileDevice::Permissions();

    // Hidden and without the target's suffix, so no folder listing of the program takes it
    // for a file of its own.
    const QString folder = before.absolutePath();
    const QString pattern = folder + QStringLiteral("/.") + before.fileName() + QStringLiteral(".XXXXXX");
    if (QFile::encodeName(QFileInfo(pattern).fileName()).size() > NAME_MAX)
        return fail(error, QStringLiteral("%1: the name is too long for its folder").arg(path));
    QString reserved;
    {
        QTemporaryFile file(pattern);
        file.setAutoRemove(false);
        if (!file.open())
            return fail(error, QStringLiteral("%1: its folder cannot be written (%2)").arg(path, file.errorString()));
        reserved = file.fileName();
    }
    TemporaryName temporary(reserved);

    if (write && !write(temporary.path(), error))
        return false;
    if (!syncFile(temporary.path()))
        return fail(error, QStringLiteral("%1: the new content could not be written completely (is the disk full?)")
                               .arg(path));
    QFile::setPermissions(temporary.path(), existed ? oldPermissions : newFilePermissions());
    // Before the rename, so no reader ever meets the new content under the old stamp.
    if (existed)
        markReplaced(temporary.path(), oldSize, oldTime);
    // rename(2) replaces the target in one step; QFile::rename refuses an existing target.
    if (std::rename(QFile::encodeName(temporary.path()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(error, QStringLiteral("%1: %2").arg(path, systemError(errno)));
    temporary.release();
    syncFolder(folder);

    noteOwnWrite(path);
    return true;
}

int removeStaleTemporaries(const QString &folder)
{
    // What replaceFile leaves when killed between making its temporary file and the rename
    // (and what QSettings leaves beside that one); only names of data files (".bin").
    static const QRegularExpression stale(QStringLiteral("^\\.[^/]+\\.bin(\\.[A-Za-z0-9]{6})+$"));
    // The lock QSettings takes on such a temporary file while it writes it.
    static const QRegularExpression staleLock(QStringLiteral("^\\.[^/]+\\.bin(\\.[A-Za-z0-9]{6})+\\.lock$"));
    // Only when the folder is free at once: a program holding it may be writing its
    // temporary file now, and a start (or a read-only r5ctl command) must not wait for it.
    // What is left over is removed at a later start.
    DataLock lock(folder + QStringLiteral("/.probe"), 0);
    if (!lock.ok())
        return 0;
    int removed = 0;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        if (stale.match(name).hasMatch()) {
            if (QFile::remove(path))
                ++removed;
        } else if (staleLock.match(name).hasMatch()) {
            // Only when its holder is gone: taking a stale lock removes the old one, and
            // letting it go removes the file. Never by its age alone.
            QLockFile settingsLock(path);
            settingsLock.setStaleLockTime(0);
            if (settingsLock.tryLock(0)) {
                settingsLock.unlock();
                ++removed;
            }
        }
    }
    return removed;
}

bool replaceFileWith(const QString &target, const QByteArray &content, QString *error)
{
    return replaceFile(target, [&content, &target](const QString &temp, QString *why) {
        QFile out(temp);
        // Unbuffered, so a short write (a full disk) shows in the write's own result.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(content) != content.size())
            return fail(why, QStringLiteral("%1: %2").arg(target, out.errorString()));
        out.close();
        QByteArray back;
        if (ipc::readBoundedFile(temp, content.size(), &back) != ipc::BoundedRead::Ok || back != content)
            return fail(why, QStringLiteral("%1: the new content did not read back as written").arg(target));
        return true;
    }, error);
}

} // namespace store

bool atomicCopy(const QString &source, const QString &target, QString *error)
{
    if (source.isEmpty() || target.isEmpty())
        return fail(error, QStringLiteral("empty file name"));
    if (QFileInfo::exists(source) && QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true; // copying a file onto itself changes nothing
    if (!QFileInfo(source).isFile()) {
        QString why;
        if (store::mayRead(source, &why))
            why = QStringLiteral("%1: no such file").arg(source);
        return fail(error, why);
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("%1: %2").arg(source, in.errorString()));

    store::DataLock lock(target);
    if (!lock.ok())
        return fail(error, lock.error());
    return store::replaceFile(target, [&in, &source, &target](const QString &tempPath, QString *why) {
        QFile out(tempPath);
        // Unbuffered, so a short write (a full disk) shows in the write's own result.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return fail(why, QStringLiteral("%1: %2").arg(target, out.errorString()));
        char buffer[64 * 1024];
        qint64 total = 0;
        for (;;) {
            const qint64 n = in.read(buffer, sizeof buffer);
            if (n < 0)
                return fail(why, QStringLiteral("%1: %2").arg(source, in.errorString()));
            if (n == 0)
                break;
            if (out.write(buffer, n) != n)
                return fail(why, QStringLiteral("%1: %2").arg(target, out.errorString()));
            total += n;
        }
        if (total != in.size())
            return fail(why, QStringLiteral("%1: the copy is incomplete").arg(target));
        return true;
    }, error);
}

bool markReplaced(const QString &replacement, qint64 oldSize, const QDateTime &oldTime)
{
    const QFileInfo after(replacement);
    if (after.size() != oldSize || after.lastModified() != oldTime)
        return true;
    QFile touched(replacement);
    return touched.open(QIODevice::Append)
        && touched.setFileTime(oldTime.addMSecs(1), QFileDevice::FileModificationTime);
}
