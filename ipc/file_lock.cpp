#include "ipc/file_lock.h"

#include "ipc/runtime_dir.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ipc {

FileLock::~FileLock()
{
    release();
}

FileLock::FileLock(FileLock &&other) noexcept : fd_(other.fd_), openError_(other.openError_)
{
    other.fd_ = -1;
}

FileLock &FileLock::operator=(FileLock &&other) noexcept
{
    if (this != &other) {
        release();
        fd_ = other.fd_;
        openError_ = other.openError_;
        other.fd_ = -1;
    }
    return *this;
}

void FileLock::release()
{
    if (fd_ < 0)
        return;
    // Closing the only descriptor of this open file releases the lock.
    ::close(fd_);
    fd_ = -1;
}

namespace {

int openForLock(const std::string &path, bool create)
{
    // Read-only is enough for flock and for a device node the user may only read; a lock
    // file made here is readable by all, so another user's program can take it too.
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (create ? O_CREAT : 0), 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The queue of a lock is named by the locked file's device and inode, so every spelling
// of its path (links, relative paths) meets in one queue.
std::string queueOf(int fd)
{
    struct stat st = {};
    if (::fstat(fd, &st) != 0)
        return {};
    const QString folder = ipc::runtimeFolder();
    if (folder.isEmpty())
        return {};
    return QFile::encodeName(folder).toStdString() + "/queue-" + std::to_string(st.st_dev) + "-"
        + std::to_string(st.st_ino);
}

enum class Poll { Held, Busy, Failed };

// Polled rather than blocking: a blocking flock cannot be given a time-out. The pause
// grows from 200 us to 4 ms, so an uncontended lock costs one call and a contended one
// little CPU.
Poll pollLock(int fd, FileLock::Clock::time_point deadline)
{
    std::chrono::microseconds pause(200);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return Poll::Held;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return Poll::Failed;
        const auto now = FileLock::Clock::now();
        if (now >= deadline)
            return Poll::Busy;
        std::this_thread::sleep_for(std::min<FileLock::Clock::duration>(pause, deadline - now));
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(4));
    }
}

} // namespace

std::string FileLock::queueFor(const std::string &path)
{
    const int fd = openForLock(path, false);
    if (fd < 0)
        return {};
    std::string queue = queueOf(fd);
    ::close(fd);
    return queue;
}

FileLock::Result FileLock::acquire(const std::string &path, Clock::time_point deadline, bool create)
{
    release();
    openError_ = 0;
    const int fd = openForLock(path, create);
    if (fd < 0) {
        openError_ = errno;
        return Result::NoFile;
    }
    // flock hands a freed lock to whoever asks first, and a holder that lets go and asks
    // again at once (a writer in a loop) asks first nearly always: on a busy core a polling
    // waiter could lose every race for its whole wait. So a waiting caller first stands in
    // the lock's queue (itself a lock, held only while waiting), where at most one waits
    // for the lock and everyone else, the holder that comes back included, waits behind it.
    int queueFd = -1;
    if (Clock::now() < deadline) {
        const std::string queue = queueOf(fd);
        if (!queue.empty())
            queueFd = openForLock(queue, true);
        if (queueFd >= 0 && pollLock(queueFd, deadline) != Poll::Held) {
            // Busy: someone waited in front of us until the deadline. Failed: the queue
            // cannot be used, so wait for the lock itself.
            ::close(queueFd);
            queueFd = -1;
            if (Clock::now() >= deadline) {
                ::close(fd);
                return Result::Busy;
            }
        }
    }
    const Poll got = pollLock(fd, deadline);
    const int pollError = errno;
    if (queueFd >= 0)
        ::close(queueFd);
    switch (got) {
    case Poll::Held:
        fd_ = fd;
        return Result::Held;
    case Poll::Busy:
        ::close(fd);
        return Result::Busy;
    case Poll::Failed:
        break;
    }
    openError_ = pollError;
    ::close(fd);
    return Result::NoFile;
}

} // namespace ipc
