#include "store/profile_set.h"

#include "store/atomic_file.h"
#include "store/paths.h"
#include "store/regular_file.h"
#include "store/settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace store {

QList<QSettings *> openProfiles(int count, QObject *parent, QStringList *problems)
{
    QList<QSettings *> out;
    for (int n = 1; n <= count; ++n) {
        QString why;
        out.append(openSettings(paths::profile(n), parent, &why));
        if (!out.last() && problems)
            problems->append(why);
    }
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

} // namespace

QSettings *replaceProfile(QSettings *settings, const QString &source, QObject *parent, bool *ok, QString *error)
{
    if (!settings) {
        fail(ok, error, QStringLiteral("no profile"));
        return nullptr;
    }
    return replaceProfile(settings->fileName(), settings, source, parent, ok, error);
}

QSettings *replaceProfile(const QString &path, QSettings *settings, const QString &source, QObject *parent,
                          bool *ok, QString *error)
{
    if (ok)
        *ok = true;

    // A file QSettings cannot read, or cannot write back as it read it, would make every
    // later change of the profile fail: it is not taken in.
    QString why;
    if (!checkSettingsFile(source, &why)) {
        fail(ok, error, why);
        return settings;
    }

    // Pending writes go to the old file now; afterwards the object holds nothing that its
    // destruction could write over the new content. A syntax error of the old file
    // (FormatError) does not stop the replacement, which is what mends it; only a write
    // that failed (AccessError) leaves changes that nothing else holds.
    // Something else than a file in the profile's place (a named pipe) holds nothing to
    // write back, and a sync would open it: the copy just replaces it.
    if (settings && syncSettings(*settings) && settings->status() == QSettings::AccessError) {
        fail(ok, error, QStringLiteral("%1: pending changes cannot be stored").arg(path));
        return settings;
    }

    if (!atomicCopy(source, path, &why)) {
        fail(ok, error, why);
        return settings;
    }

    delete settings;
    return new QSettings(path, QSettings::IniFormat, parent);
}

bool exportProfile(QSettings *settings, const QString &target, QString *error)
{
    if (!settings)
        return fail(nullptr, error, QStringLiteral("no profile"));
    // What the user applied may still wait in the object; the copy takes the file.
    if (!syncSettings(*settings, error))
        return false;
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
