#pragma once
// What a user, or root on a user's files, may leave in the rules file's place, and a guard
// that tells when a read waited for a writer of a FIFO instead of going on.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace oddfiles {

// A rule the window AppOne would switch by, had the file been read.
inline const QByteArray kReadableRules("AppOne = 3\n");

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// root/config/autoswitch.conf is made the given kind of thing; root/ is outside its folder.
// The kinds: fifo, fifo-link (a link to a FIFO beside it), folder, devzero (a link to
// /dev/zero), large (2 MB, a rule first), dangling (a link to nothing), outside (a link to
// a file with a rule outside the folder).
class OddFile {
public:
    OddFile(const QString &root, const QString &kind) : root_(root), path_(root + QStringLiteral("/config/autoswitch.conf"))
    {
        const QString folder = root + QStringLiteral("/config");
        if (!QDir().mkpath(folder))
            return;
        const QByteArray native = QFile::encodeName(path_);
        if (kind == QLatin1String("fifo")) {
            fifo_ = path_;
            ok_ = ::mkfifo(native.constData(), 0644) == 0;
        } else if (kind == QLatin1String("fifo-link")) {
            fifo_ = folder + QStringLiteral("/pipe");
            ok_ = ::mkfifo(QFile::encodeName(fifo_).constData(), 0644) == 0 && QFile::link(fifo_, path_);
        } else if (kind == QLatin1String("folder")) {
            ok_ = QDir().mkpath(path_);
        } else if (kind == QLatin1String("devzero")) {
            ok_ = QFile::link(QStringLiteral("/dev/zero"), path_);
        } else if (kind == QLatin1String("large")) {
            ok_ = writeFile(path_, kReadableRules + QByteArray(2 * 1024 * 1024, '#') + '\n');
        } else if (kind == QLatin1String("dangling")) {
            ok_ = QFile::link(outside(), path_);
        } else if (kind == QLatin1String("outside")) {
            ok_ = writeFile(outside(), kReadableRules) && QFile::link(outside(), path_);
        }
    }

    bool ok() const { return ok_; }
    QString path() const { return path_; }
    // The FIFO a read may wait on, or "".
    QString fifo() const { return fifo_; }
    // Where the links of dangling and outside point.
    QString outside() const { return root_ + QStringLiteral("/elsewhere.conf"); }

    // Puts a regular file with content in the thing's place.
    bool replaceWith(const QByteArray &content) const
    {
        const QFileInfo info(path_);
        const bool removed = info.isDir() && !info.isSymLink() ? QDir().rmdir(path_) : QFile::remove(path_);
        return removed && writeFile(path_, content);
    }

private:
    QString root_;
    QString path_;
    QString fifo_;
    bool ok_ = false;
};

// Watches a read that may open fifo. Should the read still be going after a generous
// bound, it has waited for a writer: the guard then opens the FIFO's write end, which
// lets the read go on (and the test end), and finish() tells that it blocked. The bound
// only decides when a hang is taken for one; no result depends on how long anything took.
class FifoGuard {
public:
    explicit FifoGuard(const QString &fifo)
    {
        if (fifo.isEmpty())
            return;
        thread_ = std::thread([this, path = QFile::encodeName(fifo)] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (done_.wait_for(lock, std::chrono::seconds(10), [this] { return finished_; }))
                return;
            blocked_ = true;
            // Non-blocking, so the guard never waits itself: retried until the read has
            // the FIFO open for reading (and so takes the writer) or is over.
            while (!finished_) {
                const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::close(fd);
                    return;
                }
                done_.wait_for(lock, std::chrono::milliseconds(10));
            }
        });
    }
    ~FifoGuard() { finish(); }
    FifoGuard(const FifoGuard &) = delete;
    FifoGuard &operator=(const FifoGuard &) = delete;

    // Call when the read is over: true when it had blocked.
    bool finish()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return blocked_;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::atomic<bool> blocked_{false};
    std::thread thread_;
};

} // namespace oddfiles
