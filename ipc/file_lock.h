#pragma once
// An exclusive lock shared by every process that opens the same file: flock(2), so it is
// released by the kernel when its holder ends, however it ends. The programs of this
// project use it for each transfer to the keyboard and for each read-edit-write of a data
// file, so that the window, r5ctl and the switcher never interleave.
#include <chrono>
#include <string>

namespace ipc {

class FileLock {
public:
    using Clock = std::chrono::steady_clock;
    enum class Result {
        Held,      // the lock is ours until this object goes
        Busy,      // someone else held it until the deadline
        NoFile,    // the lock file could not be opened (or made)
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    FileLock(FileLock &&other) noexcept;
    FileLock &operator=(FileLock &&other) noexcept;

    // Waits until deadline at the latest. create: make the file when it is missing (a lock
    // file of our own); otherwise the file must exist (a device node). A lock already held
    // by this object is released first. errno of a failed open is kept in openError().
    Result acquire(const std::string &path, Clock::time_point deadline, bool create = false);
    Result acquireFor(const std::string &path, std::chrono::milliseconds wait, bool create = false)
    {
        return acquire(path, Clock::now() + wait, create);
    }
    // Without waiting (and without queueing: it takes a free lock even when others wait).
    Result tryAcquire(const std::string &path, bool create = false) { return acquire(path, Clock::now(), create); }

    bool held() const { return fd_ >= 0; }
    // Where waiters of the lock on path queue, one at a time, so that none is overtaken by
    // a holder that lets go and at once wants it again. Empty when path cannot be opened or
    // there is no runtime folder (then waiters poll the lock itself, unordered).
    static std::string queueFor(const std::string &path);
    int openError() const { return openError_; }
    void release();

private:
    int fd_ = -1;
    int openError_ = 0;
};

} // namespace ipc
