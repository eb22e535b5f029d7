#include "store/data_lock.h"

#include "store/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <mutex>
#include <thread>

namespace store {

namespace {

// The locks this process holds, by folder: the holding thread and how deeply it nests.
struct Held {
    std::thread::id thread;
    int depth = 0;
    ipc::FileLock lock;
};

std::mutex &heldMutex()
{
    static std::mutex m;
    return m;
}

QHash<QString, std::shared_ptr<Held>> &heldLocks()
{
    static QHash<QString, std::shared_ptr<Held>> h;
    return h;
}

QString canonicalFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

} // namespace

bool DataLock::isDataFolder(const QString &folder)
{
    const QString f = canonicalFolder(folder);
    const QString root = paths::writableModules();
    return f == canonicalFolder(root + QStringLiteral("/setting")) || f == canonicalFolder(root + QStringLiteral("/macro"));
}

DataLock::DataLock(const QString &file, int waitMs)
{
    const QString folder = canonicalFolder(QFileInfo(file).absolutePath());
    if (!isDataFolder(folder))
        return;
    folder_ = folder;
    waitMs_ = waitMs;
    {
        std::lock_guard<std::mutex> guard(heldMutex());
        auto it = heldLocks().find(folder_);
        if (it != heldLocks().end() && (*it)->thread == std::this_thread::get_id()) {
            ++(*it)->depth;
            return;
        }
    }
    // Another thread of this process may hold the folder: its flock is on another open
    // file, so this thread waits for it like any other program would.
    auto held = std::make_shared<Held>();
    const auto result = held->lock.acquireFor(QFile::encodeName(folder_).toStdString(),
                                              std::chrono::milliseconds(waitMs));
    if (result == ipc::FileLock::Result::Busy) {
        ok_ = false;
        return;
    }
    // A folder that cannot be opened cannot take the edit either; the write itself
    // reports that.
    held->thread = std::this_thread::get_id();
    held->depth = 1;
    std::lock_guard<std::mutex> guard(heldMutex());
    heldLocks().insert(folder_, held);
}

DataLock::~DataLock()
{
    if (folder_.isEmpty() || !ok_)
        return;
    std::shared_ptr<Held> released;
    {
        std::lock_guard<std::mutex> guard(heldMutex());
        auto it = heldLocks().find(folder_);
        if (it == heldLocks().end())
            return;
        if (--(*it)->depth > 0)
            return;
        released = *it;
        heldLocks().erase(it);
    }
    // The flock goes with the last reference, outside the registry's mutex.
}

QString DataLock::error() const
{
    if (ok_)
        return {};
    return QStringLiteral("%1: another program kept the folder locked for %2 s").arg(folder_).arg(waitMs_ / 1000.0);
}

} // namespace store
