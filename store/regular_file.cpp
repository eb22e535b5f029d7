#include "store/regular_file.h"

#include <QFile>
#include <QSettings>

#include <sys/stat.h>

namespace store {

FileKind fileKind(const QString &path)
{
    struct stat st = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return FileKind::Missing;
    if (S_ISREG(st.st_mode))
        return FileKind::Regular;
    if (S_ISDIR(st.st_mode))
        return FileKind::Folder;
    if (S_ISFIFO(st.st_mode))
        return FileKind::NamedPipe;
    if (S_ISSOCK(st.st_mode))
        return FileKind::Socket;
    if (S_ISCHR(st.st_mode))
        return FileKind::CharacterDevice;
    if (S_ISBLK(st.st_mode))
        return FileKind::BlockDevice;
    return FileKind::Other;
}

QString kindName(FileKind kind)
{
    switch (kind) {
    case FileKind::Missing:
        return QStringLiteral("no file");
    case FileKind::Regular:
        return QStringLiteral("a regular file");
    case FileKind::Folder:
        return QStringLiteral("a folder");
    case FileKind::NamedPipe:
        return QStringLiteral("a named pipe");
    case FileKind::Socket:
        return QStringLiteral("a socket");
    case FileKind::CharacterDevice:
        return QStringLiteral("a character device");
    case FileKind::BlockDevice:
        return QStringLiteral("a block device");
    case FileKind::Other:
        break;
    }
    return QStringLiteral("an unknown kind of file");
}

bool mayRead(const QString &path, QString *error)
{
    const FileKind kind = fileKind(path);
    if (kind == FileKind::Missing || kind == FileKind::Regular)
        return true;
    if (error)
        *error = QStringLiteral("%1: not a regular file (%2)").arg(path, kindName(kind));
    return false;
}

QSettings *openSettings(const QString &path, QObject *parent, QString *error)
{
    if (!mayRead(path, error))
        return nullptr;
    return new QSettings(path, QSettings::IniFormat, parent);
}

bool syncSettings(QSettings &settings, QString *error)
{
    if (!mayRead(settings.fileName(), error))
        return false;
    settings.sync();
    return true;
}

} // namespace store
