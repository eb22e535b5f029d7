#include "ipc/bounded_read.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ipc {

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

BoundedRead fail(BoundedRead status, QString *error, const QString &path, const QString &why)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return status;
}

QString systemError(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

} // namespace

BoundedRead readBoundedFile(const QString &path, qint64 maxBytes, QByteArray *out, QString *error, Links links)
{
    out->clear();
    // Non-blocking: the open of a FIFO without a writer would wait for one.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    if (links == Links::Refused)
        flags |= O_NOFOLLOW;
    const Fd fd(::open(QFile::encodeName(path).constData(), flags));
    if (fd.get() < 0) {
        const int e = errno;
        if (e == ENOENT)
            return fail(BoundedRead::Missing, error, path, systemError(e));
        if (e == ELOOP && links == Links::Refused)
            return fail(BoundedRead::NotRegular, error, path, QStringLiteral("a link, which is not followed"));
        return fail(BoundedRead::Failed, error, path, systemError(e));
    }
    struct stat st = {};
    if (::fstat(fd.get(), &st) != 0)
        return fail(BoundedRead::Failed, error, path, systemError(errno));
    if (!S_ISREG(st.st_mode))
        return fail(BoundedRead::NotRegular, error, path, QStringLiteral("not a regular file"));
    const auto tooLarge = [&] {
        return fail(BoundedRead::TooLarge, error, path,
                    QStringLiteral("larger than %1 bytes, which is more than such a file holds").arg(maxBytes));
    };
    if (st.st_size > maxBytes)
        return tooLarge();
    // One byte more than the cap, for a file that grew since the fstat.
    QByteArray bytes(int(maxBytes) + 1, Qt::Uninitialized);
    qint64 have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + have, size_t(bytes.size() - have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(BoundedRead::Failed, error, path, systemError(errno));
        if (n == 0)
            break;
        have += n;
    }
    if (have > maxBytes)
        return tooLarge();
    bytes.truncate(int(have));
    *out = std::move(bytes);
    return BoundedRead::Ok;
}

} // namespace ipc
