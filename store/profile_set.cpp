#include "store/profile_set.h"

#include "store/atomic_file.h"
#include "store/paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace store {

QList<QSettings *> openProfiles(int count, QObject *parent)
{
    QList<QSettings *> out;
    for (int n = 1; n <= count; ++n)
        out.append(new QSettings(paths::profile(n), QSettings::IniFormat, parent));
    return out;
}

namespace {

bool fail(bool *ok, QString *error, const QString &why)
{
    if (ok)
        *ok = false;
    if (error)
        *error = why;
    return false;
}

// QSettings shares one parsed copy of a file among all objects on the same path and
// skips re-reading it while size and modification time look unchanged. A replacement
// of equal size written within the same millisecond would be taken for the old file,
// so make its time differ.
void markChanged(const QString &path, qint64 oldSize, const QDateTime &oldModified)
{
    const QFileInfo now(path);
    if (!oldModified.isValid() || now.size() != oldSize || now.lastModified() != oldModified)
        return;
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(oldModified.addMSecs(1), QFileDevice::FileModificationTime);
}

} // namespace

QSettings *replaceProfile(QSettings *settings, const QString &source, QObject *parent, bool *ok, QString *error)
{
    if (ok)
        *ok = true;
    if (!settings) {
        fail(ok, error, QStringLiteral("no profile"));
        return nullptr;
    }
    const QString path = settings->fileName();

    // Pending writes go to the old file now; afterwards the object holds nothing that its
    // destruction could write over the new content.
    settings->sync();
    if (settings->status() != QSettings::NoError) {
        fail(ok, error, QStringLiteral("%1: pending changes cannot be stored").arg(path));
        return settings;
    }

    const QFileInfo before(path);
    const qint64 oldSize = before.exists() ? before.size() : -1;
    const QDateTime oldModified = before.exists() ? before.lastModified() : QDateTime();

    QString why;
    if (!atomicCopy(source, path, &why)) {
        fail(ok, error, why);
        return settings;
    }
    markChanged(path, oldSize, oldModified);

    delete settings;
    return new QSettings(path, QSettings::IniFormat, parent);
}

bool exportProfile(QSettings *settings, const QString &target, QString *error)
{
    if (!settings)
        return fail(nullptr, error, QStringLiteral("no profile"));
    // What the user applied may still wait in the object; the copy takes the file.
    settings->sync();
    return atomicCopy(settings->fileName(), target, error);
}

QVariant defaultProfileValue(const QString &defaultProfilePath, const QString &key)
{
    if (key.isEmpty() || !QFileInfo(defaultProfilePath).isFile())
        return {};
    QSettings settings(defaultProfilePath, QSettings::IniFormat);
    return settings.value(key);
}

} // namespace store
