#include "ipc/runtime_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ipc {

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// A folder that is ours alone: a real folder (no link), owned by us, no access for others.
bool ensurePrivateFolder(const QString &path, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return fail(error, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st = {};
    if (::lstat(native.constData(), &st) != 0)
        return fail(error, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISDIR(st.st_mode))
        return fail(error, QStringLiteral("%1: not a folder (a link or a file is in its place)").arg(path));
    if (st.st_uid != ::geteuid())
        return fail(error, QStringLiteral("%1: the folder belongs to another user (uid %2)").arg(path).arg(st.st_uid));
    if ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return fail(error, QStringLiteral("%1: cannot be made private").arg(path));
    return true;
}

} // namespace

QString runtimeFolder(QString *error)
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat st = {};
    const bool usable = !base.isEmpty() && QDir::isAbsolutePath(base)
        && ::stat(QFile::encodeName(base).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (!usable) {
        // $TMPDIR when it names a folder, as for every temporary file; /tmp otherwise.
        QString temp = qEnvironmentVariable("TMPDIR");
        if (!QDir::isAbsolutePath(temp) || !QFileInfo(temp).isDir())
            temp = QStringLiteral("/tmp");
        base = QDir::cleanPath(temp) + QStringLiteral("/r5config-runtime-%1").arg(::geteuid());
        if (!ensurePrivateFolder(base, error))
            return {};
    }
    const QString folder = base + QStringLiteral("/r5config");
    if (!ensurePrivateFolder(folder, error))
        return {};
    return folder;
}

} // namespace ipc
