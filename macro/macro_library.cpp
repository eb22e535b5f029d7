#include "macro/macro_library.h"

#include "store/atomic_file.h"
#include "store/ini_values.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <array>
#include <climits>

namespace {

const QString kSuffix = QStringLiteral(".bin");
const QString kIndexKey = QStringLiteral("config/index");
const QString kTotalKey = QStringLiteral("config/total");
const QString kRepeatKey = QStringLiteral("config/repeat");
const QString kDidKey = QStringLiteral("config/did");
const QString kMacroGroup = QStringLiteral("macro");

// An integer setting; a missing, listed or non-numeric value reads as the default, so a
// damaged file never binds a macro to slot 0 by accident.
int readInt(const QSettings &settings, const QString &key, int fallback)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return fallback;
    bool ok = false;
    const qlonglong n = ini::toText(value).trimmed().toLongLong(&ok, 10);
    if (!ok || n < INT_MIN || n > INT_MAX)
        return fallback;
    return static_cast<int>(n);
}

bool isFile(const QString &path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// Also true for a dangling link, which a new file must not be written through.
bool isTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Copies source over target. QSettings keeps parsed files in a per-process cache that it
// trusts while a file's size and modification time (in milliseconds) are unchanged, so a
// same-sized file copied in within the millisecond of the last write would stay unseen:
// such a copy gets a modification time one millisecond later.
bool copyOver(const QString &source, const QString &target)
{
    const QFileInfo before(target);
    const QDateTime oldTime = before.exists() ? before.lastModified() : QDateTime();
    if (!atomicCopy(source, target))
        return false;
    if (oldTime.isValid() && QFileInfo(target).lastModified() == oldTime) {
        QFile file(target);
        if (file.open(QIODevice::ReadOnly))
            file.setFileTime(oldTime.addMSecs(1), QFileDevice::FileModificationTime);
    }
    return true;
}

bool written(QSettings &settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

MacroLibrary::MacroLibrary(const QString &folder) : folder_(folder) {}

bool MacroLibrary::isSafeName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String("..")) && !name.contains(QChar(u'\0'));
}

QString MacroLibrary::defaultName(int n)
{
    return QStringLiteral("Macro. %1").arg(n, 3, 10, QLatin1Char('0'));
}

QString MacroLibrary::filePath(const QString &name) const
{
    if (!isSafeName(name))
        return {};
    return folder_ + QLatin1Char('/') + name + kSuffix;
}

bool MacroLibrary::exists(const QString &name) const { return isFile(filePath(name)); }

QStringList MacroLibrary::fileNames() const
{
    return QDir(folder_).entryList({QStringLiteral("*") + kSuffix}, QDir::Files | QDir::CaseSensitive,
                                   QDir::Name | QDir::IgnoreCase);
}

bool MacroLibrary::writeNewFile(const QString &path, int index)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(kIndexKey, index);
    settings.setValue(kTotalKey, 0);
    settings.setValue(kRepeatKey, 1);
    settings.setValue(kDidKey, -1);
    return written(settings) && isFile(path);
}

QString MacroLibrary::create()
{
    QDir().mkpath(folder_);
    for (int n = 1; n < INT_MAX; ++n) {
        const QString name = defaultName(n);
        const QString path = filePath(name);
        if (isTaken(path))
            continue;
        return writeNewFile(path, -1) ? name : QString();
    }
    return {};
}

bool MacroLibrary::remove(const QString &name)
{
    const QString path = filePath(name);
    if (!isFile(path))
        return false;
    return QFile::remove(path);
}

QStringList MacroLibrary::loadLines(const QString &name) const
{
    const QString path = filePath(name);
    if (!isFile(path))
        return {};
    const QSettings settings(path, QSettings::IniFormat);
    const int total = qMin(readInt(settings, kTotalKey, 0), kMaxLines);
    QStringList lines;
    if (total <= 0)
        return lines;
    lines.reserve(total);
    for (int i = 0; i < total; ++i) {
        const QVariant value = settings.value(kMacroGroup + QLatin1Char('/') + QString::number(i));
        lines.append(value.isValid() ? ini::toText(value) : QStringLiteral("0"));
    }
    return lines;
}

bool MacroLibrary::saveLines(const QString &name, const QStringList &lines, int *boundSlot)
{
    const QString path = filePath(name);
    if (!isFile(path))
        return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.remove(kMacroGroup);
    settings.setValue(kTotalKey, lines.size());
    for (int i = 0; i < lines.size(); ++i)
        settings.setValue(kMacroGroup + QLatin1Char('/') + QString::number(i), lines.at(i));
    const bool ok = written(settings);
    if (boundSlot)
        *boundSlot = readInt(settings, kIndexKey, -1);
    return ok;
}

QVariantList MacroLibrary::loadConfig(const QString &name) const
{
    const QString path = filePath(name);
    if (!isFile(path))
        return {};
    const QSettings settings(path, QSettings::IniFormat);
    return {readInt(settings, kIndexKey, -1), readInt(settings, kRepeatKey, 1)};
}

bool MacroLibrary::setConfig(const QString &name, const QVariantList &config, uint device)
{
    const QString path = filePath(name);
    if (!isFile(path) || config.size() < 2)
        return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(kIndexKey, config.at(0));
    settings.setValue(kRepeatKey, config.at(1));
    settings.setValue(kDidKey, device);
    return written(settings);
}

bool MacroLibrary::importFrom(const QString &name, const QString &sourcePath)
{
    const QString path = filePath(name);
    if (!isFile(path) || sourcePath.isEmpty())
        return false;
    return copyOver(sourcePath, path);
}

bool MacroLibrary::exportTo(const QString &name, const QString &targetPath) const
{
    const QString path = filePath(name);
    if (!isFile(path) || targetPath.isEmpty())
        return false;
    return copyOver(path, targetPath);
}

bool MacroLibrary::rename(const QString &oldName, const QString &newName)
{
    const QString from = filePath(oldName);
    const QString to = filePath(newName);
    if (!isFile(from) || to.isEmpty() || isTaken(to))
        return false;
    return QFile::rename(from, to);
}

void MacroLibrary::initSlots(int slotCount)
{
    slotCount = qBound(0, slotCount, 255);
    std::array<bool, 256> free;
    free.fill(true);

    QStringList doomed;
    for (const QString &file : fileNames()) {
        const QString path = folder_ + QLatin1Char('/') + file;
        const int index = readInt(QSettings(path, QSettings::IniFormat), kIndexKey, -1);
        if (index < 0 || index >= slotCount || !free[static_cast<size_t>(index)])
            doomed.append(path);
        else
            free[static_cast<size_t>(index)] = false;
    }
    for (const QString &path : doomed) {
        qDebug().noquote() << QStringLiteral("REMOVE: ") + path;
        QFile::remove(path);
    }

    if (slotCount > 0)
        QDir().mkpath(folder_);
    for (int i = 1; i <= slotCount; ++i) {
        if (!free[static_cast<size_t>(i - 1)])
            continue;
        // The default name may belong to a file kept for another slot (renamed or
        // imported); writing into it would take that slot's macro away.
        int n = i;
        while (isTaken(filePath(defaultName(n))) && n < INT_MAX)
            ++n;
        writeNewFile(filePath(defaultName(n)), i - 1);
    }
}
