#include "ipc/file_lock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

FileLock::Result FileLock::acquire(const std::string &path, Clock::time_point deadline, bool create)
{
    release();
    openError_ = 0;
    // Read-only is enough for flock and for a device node the user may only read; a lock
    // file made here is readable by all, so another user's program can take it too.
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (create ? O_CREAT : 0), 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        openError_ = errno;
        return Result::NoFile;
    }
    // Polled rather than blocking: a blocking flock cannot be given a time-out. The pause
    // grows from 1 ms, so an uncontended lock costs one call and a contended one little CPU.
    std::chrono::microseconds pause(200);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return Result::Held;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            openError_ = errno;
            ::close(fd);
            return Result::NoFile;
        }
        const auto now = Clock::now();
        if (now >= deadline) {
            ::close(fd);
            return Result::Busy;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(4));
    }
}

} // namespace ipc
