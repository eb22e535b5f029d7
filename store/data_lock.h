#pragma once
// The lock every program of this project holds from reading a data file to renaming its
// new content into place (and around removing or renaming one), so that the window,
// r5ctl and the switcher never lose each other's changes. One lock per data folder (the
// settings and profiles folder, the macro folder): flock(2) on the folder itself, so no
// lock file lies among the user's files and a program that dies drops the lock at once.
#include "ipc/file_lock.h"

#include <QString>

#include <memory>

namespace store {

class DataLock {
public:
    // How long a writer waits for another program's edit before it gives up.
    static constexpr int kWaitMs = 10000;

    // Locks the folder of file when it is one of the data folders; other files (an
    // exported profile on the desktop) need no lock and get none. Within one thread the
    // lock is re-entrant: a nested DataLock on the same folder shares the outer one.
    explicit DataLock(const QString &file) : DataLock(file, kWaitMs) {}
    // Waits waitMs at most; 0 takes the lock only when it is free at once.
    DataLock(const QString &file, int waitMs);
    ~DataLock();
    DataLock(const DataLock &) = delete;
    DataLock &operator=(const DataLock &) = delete;

    // False when another program held the folder for the whole wait.
    bool ok() const { return ok_; }
    QString error() const;

    // True for the folders whose files are shared between the programs.
    static bool isDataFolder(const QString &folder);

private:
    QString folder_;
    int waitMs_ = kWaitMs;
    bool ok_ = true;
};

} // namespace store
