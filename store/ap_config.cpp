#include "store/ap_config.h"

#include "store/atomic_file.h"
#include "store/ini_values.h"
#include "store/regular_file.h"
#include "store/seen_values.h"
#include "store/settings_file.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

// The scene's list has 32 positions; a total beyond this is a damaged file, not a list to
// fill with hundreds of millions of zeros.
constexpr qint64 kMaxPositions = 4096;

QString positionKey(qint64 i)
{
    return QStringLiteral("common/") + QString::number(i);
}

} // namespace

QString readWindowTitle(const QString &apConfigPath)
{
    if (!QFileInfo(apConfigPath).isFile())
        return {};
    QSettings settings(apConfigPath, QSettings::IniFormat);
    return ini::toText(settings.value(QStringLiteral("common/name")));
}

QStringList readProductNames(QSettings &apConfig)
{
    return ini::toStringList(apConfig.value(QStringLiteral("common/product_name")));
}

namespace store {

QVariantList loadApConfig(QSettings &apConfig)
{
    const qint64 total = ini::toInt(apConfig.value(QStringLiteral("common/total")));
    QVariantList list;
    if (total <= 0)
        return list;
    const qint64 n = qMin(total, kMaxPositions);
    if (n < total)
        qDebug() << "apConfig: common/total" << total << "is out of range; reading" << n << "positions";
    list.reserve(static_cast<int>(n));
    for (qint64 i = 0; i < n; ++i)
        list.append(apConfig.value(positionKey(i), 0));
    return list;
}

QVariantList loadApConfig(QSettings &apConfig, SeenValues *seen)
{
    const QVariantList list = loadApConfig(apConfig);
    if (seen) {
        seen->remember(apConfig.fileName(), QStringLiteral("common/total"), list.size());
        for (int i = 0; i < list.size(); ++i)
            seen->remember(apConfig.fileName(), positionKey(i), list.at(i));
    }
    return list;
}

bool saveApConfig(QSettings &apConfig, const QVariantList &apConfigs, QString *error, SeenValues *seen)
{
    const bool ok = saveApConfig(apConfig.fileName(), apConfigs, error, seen);
    syncSettings(apConfig); // reads the new file (none when the write was refused)
    return ok;
}

bool saveApConfig(const QString &file, const QVariantList &apConfigs, QString *error, SeenValues *seen)
{
    return writeSettings(file, [&](QSettings &settings) {
        auto put = [&](const QString &key, const QVariant &value) {
            if (seen)
                seen->merge(settings, file, key, value);
            else
                settings.setValue(key, value);
        };
        put(QStringLiteral("common/total"), apConfigs.size());
        for (int i = 0; i < apConfigs.size(); ++i)
            put(positionKey(i), apConfigs.at(i));
    }, error);
}

QSettings *resetApConfig(QSettings *apConfig, const QString &settingsPath, const QString &factoryPath,
                         QObject *parent, bool *ok, QString *error)
{
    if (ok)
        *ok = false;
    const QString target = apConfig ? apConfig->fileName() : settingsPath;
    auto refuse = [&](const QString &why) {
        qDebug().noquote() << "resetApconfig:" << why << "; settings kept";
        if (error)
            *error = why;
    };

    // Check the factory copy before anything is released: without it, or with one that
    // could not be changed later, the user keeps the settings they have.
    QString why;
    if (!checkSettingsFile(factoryPath, &why)) {
        refuse(QStringLiteral("the default settings cannot be used: %1").arg(why));
        return apConfig;
    }

    // Pending changes go to the old file now, which the copy then replaces: afterwards the
    // old object holds nothing that its destruction could write over the restored file. A
    // syntax error of the old file (FormatError) is what the reset mends; only a failed
    // write (AccessError) leaves changes that nothing else holds.
    // Something else than a file in its place (a named pipe) holds nothing to write back,
    // and a sync would open it: the copy just replaces it.
    if (apConfig && syncSettings(*apConfig)) {
        if (apConfig->status() == QSettings::AccessError) {
            refuse(QStringLiteral("%1: pending settings cannot be written").arg(target));
            return apConfig;
        }
    }

    if (!atomicCopy(factoryPath, target, &why)) {
        refuse(QStringLiteral("restoring the default settings failed: %1").arg(why));
        return apConfig;
    }
    delete apConfig;
    if (ok)
        *ok = true;
    return new QSettings(target, QSettings::IniFormat, parent);
}

bool isSkinShow(const QString &imgDir)
{
    return QDir(imgDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() >= 2;
}

QUrl resolveWebAddress(const QString &address, const QString &baseDir)
{
    const QUrl url(address);
    if (url.isLocalFile() || url.scheme() == QLatin1String("file")) {
        const QString path = url.toLocalFile().isEmpty() ? url.path() : url.toLocalFile();
        if (QDir::isRelativePath(path))
            return QUrl::fromLocalFile(QDir(baseDir).absoluteFilePath(path));
        return QUrl::fromLocalFile(path);
    }
    return url;
}

} // namespace store
