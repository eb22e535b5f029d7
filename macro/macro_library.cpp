#include "macro/macro_library.h"

#include "store/atomic_file.h"
#include "store/data_lock.h"
#include "store/ini_values.h"
#include "store/own_writes.h"
#include "store/settings_file.h"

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

// An integer setting; a missing, listed or non-numeric value reads as the default.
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

// The bound slot. Only a missing index means "bound to none": a present one that is not a
// number reads as 0, as the files' original reader took it, so such a macro keeps its
// place instead of being removed by the slot check.
int readIndex(const QSettings &settings)
{
    if (!settings.contains(kIndexKey))
        return -1;
    return readInt(settings, kIndexKey, 0);
}

bool isFile(const QString &path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// Also true for a dangling link, which a new file must not be written through.
bool isTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The action lines replace the file's group macro.
void writeLines(QSettings &settings, const QStringList &lines)
{
    settings.remove(kMacroGroup);
    settings.setValue(kTotalKey, lines.size());
    for (int i = 0; i < lines.size(); ++i)
        settings.setValue(kMacroGroup + QLatin1Char('/') + QString::number(i), lines.at(i));
}

} // namespace

MacroLibrary::MacroLibrary(const QString &folder) : folder_(folder) {}

bool MacroLibrary::isSafeName(const QString &name)
{
    // "." and ".." name the folder's own entries; dots elsewhere ("Combo..v2") make an
    // ordinary file name, and the folder is never left without a separator.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(u'\0'));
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
    // Hidden files too: a macro renamed to ".name" is still a macro of this folder.
    QStringList names = QDir(folder_).entryList({QStringLiteral("*") + kSuffix},
                                                QDir::Files | QDir::Hidden | QDir::CaseSensitive,
                                                QDir::Name | QDir::IgnoreCase);
    // ".bin" and "..bin" belong to no name an operation accepts. A link to a named pipe or
    // a device is listed as a file, which a read would wait on or never finish: only
    // regular files are macros.
    names.removeIf([this](const QString &file) {
        return !isSafeName(file.chopped(kSuffix.size())) || !isFile(folder_ + QLatin1Char('/') + file);
    });
    return names;
}

bool MacroLibrary::writeNewFile(const QString &path, int index)
{
    return store::writeSettings(path, [index](QSettings &settings) {
        settings.setValue(kIndexKey, index);
        settings.setValue(kTotalKey, 0);
        settings.setValue(kRepeatKey, 1);
        settings.setValue(kDidKey, -1);
    });
}

QString MacroLibrary::create()
{
    QDir().mkpath(folder_);
    // Another program may be making a macro too: the free name is taken under the lock.
    store::DataLock lock(folder_ + QStringLiteral("/.new"));
    if (!lock.ok())
        return {};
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
    store::DataLock lock(path);
    if (!lock.ok() || !isFile(path))
        return false;
    const bool removed = QFile::remove(path);
    if (removed)
        store::syncFolder(folder_);
    store::noteOwnWrite(path);
    return removed;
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
    int slot = -1;
    const bool ok = store::writeSettings(path, [&lines, &slot](QSettings &settings) {
        slot = readIndex(settings);
        writeLines(settings, lines);
    });
    if (boundSlot)
        *boundSlot = slot;
    return ok;
}

bool MacroLibrary::saveMacro(const QString &name, const QStringList &lines, const QVariantList &config, uint device)
{
    const QString path = filePath(name);
    if (!isFile(path) || config.size() < 2)
        return false;
    return store::writeSettings(path, [&](QSettings &settings) {
        writeLines(settings, lines);
        settings.setValue(kIndexKey, config.at(0));
        settings.setValue(kRepeatKey, config.at(1));
        settings.setValue(kDidKey, device);
    });
}

QVariantList MacroLibrary::loadConfig(const QString &name) const
{
    const QString path = filePath(name);
    if (!isFile(path))
        return {};
    const QSettings settings(path, QSettings::IniFormat);
    return {readIndex(settings), readInt(settings, kRepeatKey, 1)};
}

bool MacroLibrary::setConfig(const QString &name, const QVariantList &config, uint device)
{
    const QString path = filePath(name);
    if (!isFile(path) || config.size() < 2)
        return false;
    return store::writeSettings(path, [&config, device](QSettings &settings) {
        settings.setValue(kIndexKey, config.at(0));
        settings.setValue(kRepeatKey, config.at(1));
        settings.setValue(kDidKey, device);
    });
}

bool MacroLibrary::importFrom(const QString &name, const QString &sourcePath)
{
    const QString path = filePath(name);
    if (!isFile(path) || sourcePath.isEmpty())
        return false;
    return atomicCopy(sourcePath, path);
}

bool MacroLibrary::exportTo(const QString &name, const QString &targetPath) const
{
    const QString path = filePath(name);
    if (!isFile(path) || targetPath.isEmpty())
        return false;
    return atomicCopy(path, targetPath);
}

bool MacroLibrary::rename(const QString &oldName, const QString &newName, RenameError *error)
{
    auto refuse = [error](RenameError why) {
        if (error)
            *error = why;
        return false;
    };
    if (error)
        *error = RenameError::None;
    const QString from = filePath(oldName);
    const QString to = filePath(newName);
    if (to.isEmpty())
        return refuse(RenameError::BadName);
    // Every later save writes through a temporary name 8 characters longer than the file's.
    if (QFile::encodeName(QFileInfo(to).fileName()).size() + 8 > NAME_MAX)
        return refuse(RenameError::TooLong);
    store::DataLock lock(to);
    if (!lock.ok())
        return refuse(RenameError::Failed);
    if (!isFile(from))
        return refuse(RenameError::Failed);
    if (isTaken(to))
        return refuse(RenameError::Taken);
    if (!QFile::rename(from, to))
        return refuse(RenameError::Failed);
    store::syncFolder(folder_);
    store::noteOwnWrite(from);
    store::noteOwnWrite(to);
    return true;
}

void MacroLibrary::initSlots(int slotCount)
{
    slotCount = qBound(0, slotCount, 255);
    store::DataLock lock(folder_ + QStringLiteral("/.slots"));
    if (!lock.ok())
        return;
    std::array<bool, 256> free;
    free.fill(true);

    QStringList doomed;
    for (const QString &file : fileNames()) {
        const QString path = folder_ + QLatin1Char('/') + file;
        const int index = readIndex(QSettings(path, QSettings::IniFormat));
        if (index < 0 || index >= slotCount || !free[static_cast<size_t>(index)])
            doomed.append(path);
        else
            free[static_cast<size_t>(index)] = false;
    }
    for (const QString &path : doomed) {
        qDebug().noquote() << QStringLiteral("REMOVE: ") + path;
        QFile::remove(path);
        store::noteOwnWrite(path);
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
