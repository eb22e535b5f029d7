#include "store/settings_file.h"

#include "store/atomic_file.h"
#include "store/data_lock.h"
#include "store/seen_values.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStringList>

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

// Every value as a list of texts, the form it has once read back from the file.
QMap<QString, QStringList> contentOf(const QSettings &settings)
{
    QMap<QString, QStringList> content;
    for (const QString &key : settings.allKeys())
        content.insert(key, SeenValues::flat(settings.value(key)));
    return content;
}

bool copyInto(const QString &source, const QString &target, QString *error, const QString &name)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("%1: cannot be read").arg(name));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, QStringLiteral("%1: %2").arg(name, out.errorString()));
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError || out.write(bytes) != bytes.size())
        return fail(error, QStringLiteral("%1: %2").arg(name, incomplete()));
    return true;
}

} // namespace

bool writeSettings(const QString &path, const std::function<void(QSettings &)> &edit, QString *error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("empty file name"));
    // From reading the old content to the rename, no other program edits this folder: an
    // edit made meanwhile would be lost under ours.
    DataLock lock(path);
    if (!lock.ok())
        return fail(error, lock.error());
    const QString target = resolveTarget(path);
    const QFileInfo before(target);
    if (before.exists() && !before.isSymLink() && before.isFile() && !before.isReadable())
        return fail(error, QStringLiteral("%1: cannot be read").arg(target));

    return replaceFile(path, [&](const QString &temp, QString *why) {
        // The old content first, so keys the edit does not touch are kept.
        if (before.isFile() && !copyInto(target, temp, why, target))
            return false;
        QMap<QString, QStringList> meant;
        {
            QSettings settings(temp, QSettings::IniFormat);
            if (edit)
                edit(settings);
            settings.sync();
            // A syntax error in the old content is reported as FormatError even after a
            // good write; the read-back below judges the write itself.
            if (settings.status() == QSettings::AccessError)
                return fail(why, QStringLiteral("%1: cannot be written").arg(target));
            meant = contentOf(settings);
        }
        // QSettings would answer the read-back from its per-process cache, which holds
        // what it meant to write. A later modification time makes it parse the file again.
        {
            QFile touched(temp);
            const QDateTime written = QFileInfo(temp).lastModified();
            if (!touched.open(QIODevice::ReadWrite)
                || !touched.setFileTime(written.addMSecs(1), QFileDevice::FileModificationTime))
                return fail(why, QStringLiteral("%1: cannot be checked").arg(target));
        }
        const QSettings check(temp, QSettings::IniFormat);
        if (check.status() != QSettings::NoError || contentOf(check) != meant)
            return fail(why, QStringLiteral("%1: %2").arg(target, incomplete()));
        return true;
    }, error);
}

} // namespace store
