#include "store/own_writes.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <mutex>
#include <sys/stat.h>

namespace store {

namespace {

std::mutex &registryMutex()
{
    static std::mutex m;
    return m;
}

QHash<QString, FileVersion> &registry()
{
    static QHash<QString, FileVersion> r;
    return r;
}

QString keyOf(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

} // namespace

FileVersion versionOf(const QString &path)
{
    FileVersion v;
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return v;
    v.exists = true;
    v.inode = static_cast<quint64>(st.st_ino);
    v.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    v.size = static_cast<qint64>(st.st_size);
    return v;
}

void noteOwnWrite(const QString &path)
{
    const FileVersion v = versionOf(path);
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().insert(keyOf(path), v);
}

bool isOwnVersion(const QString &path, const FileVersion &version)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    const auto it = registry().constFind(keyOf(path));
    return it != registry().constEnd() && *it == version;
}

} // namespace store
