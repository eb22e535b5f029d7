#include "store/settings_file.h"

#include "store/atomic_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStringList>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace store {

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

QString incomplete()
{
    return QStringLiteral("the new content could not be written completely (is the disk full?)");
}

// Values as a list of texts, the form every value has once read back from the file: a
// number written as 5 reads back as "5", a list [1, 2] as ["1", "2"].
QStringList flat(const QVariant &value)
{
    if (!value.isValid())
        return {};
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        QStringList out;
        for (const QVariant &v : value.toList())
            out.append(v.toString());
        return out;
    }
    return {value.toString()};
}

QMap<QString, QStringList> contentOf(const QSettings &settings)
{
    QMap<QString, QStringList> content;
    for (const QString &key : settings.allKeys())
        content.insert(key, flat(settings.value(key)));
    return content;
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

// A name beside the target, hidden and without the target's suffix, so no folder listing
// of the program takes it for a file of its own.
QString reserveTemporary(const QString &target, QString *error)
{
    const QFileInfo info(target);
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open()) {
        fail(error, QStringLiteral("%1: its folder cannot be written (%2)").arg(target, file.errorString()));
        return {};
    }
    return file.fileName();
}

bool writeResolved(const QString &given, const std::function<void(QSettings &)> &edit, QString *error)
{
    // A link to a file is followed, as QSettings does, so the file it names gets the new
    // content and the link stays; a dangling link is replaced by the new file.
    const QFileInfo link(given);
    const QString path = link.isSymLink() && link.exists() ? link.canonicalFilePath() : given;
    const QFileInfo before(path);
    if (before.exists() && !before.isFile())
        return fail(error, QStringLiteral("%1: not a file").arg(path));

    const QString reserved = reserveTemporary(path, error);
    if (reserved.isEmpty())
        return false;
    TemporaryName temporary(reserved);

    // The old content first, so keys the edit does not touch are kept.
    if (before.exists() && !before.isReadable())
        return fail(error, QStringLiteral("%1: cannot be read").arg(path));
    if (before.exists() && !atomicCopy(path, temporary.path()))
        return fail(error, QStringLiteral("%1: %2").arg(path, incomplete()));

    QMap<QString, QStringList> meant;
    {
        QSettings settings(temporary.path(), QSettings::IniFormat);
        if (edit)
            edit(settings);
        settings.sync();
        // A syntax error in the old content is reported as FormatError even after a good
        // write; the read-back below judges the write itself.
        if (settings.status() == QSettings::AccessError)
            return fail(error, QStringLiteral("%1: cannot be written").arg(path));
        meant = contentOf(settings);
    }

    // QSettings would answer the read-back from its per-process cache, which holds what it
    // meant to write. A later modification time makes it parse the file on disk again.
    {
        QFile touched(temporary.path());
        const QDateTime written = QFileInfo(temporary.path()).lastModified();
        if (!touched.open(QIODevice::ReadWrite)
            || !touched.setFileTime(written.addMSecs(1), QFileDevice::FileModificationTime))
            return fail(error, QStringLiteral("%1: cannot be checked").arg(path));
    }
    {
        const QSettings check(temporary.path(), QSettings::IniFormat);
        if (check.status() != QSettings::NoError || contentOf(check) != meant)
            return fail(error, QStringLiteral("%1: %2").arg(path, incomplete()));
    }

    QFile::setPermissions(temporary.path(), before.exists() ? before.permissions()
                                                           : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                 | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // rename(2) replaces the target in one step; QFile::rename refuses an existing target.
    if (std::rename(QFile::encodeName(temporary.path()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(error, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    temporary.release();

    // QSettings objects on path must see the new content.
    if (before.exists())
        markReplaced(path, before.size(), before.lastModified());
    return true;
}

} // namespace

bool writeSettings(const QString &path, const std::function<void(QSettings &)> &edit, QString *error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("empty file name"));
    return writeResolved(path, edit, error);
}

} // namespace store
