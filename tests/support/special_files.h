#pragma once
// Something else than a regular file in a data file's place, as a user (or root, or a
// program gone wrong) may leave it there, for the tables of the readers' and writers' tests.
// The kinds: fifo (a named pipe without a writer), fifo-link (a link to one beside it),
// devzero (a link to /dev/zero), folder, socket (a listening Unix socket).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace specialfiles {

inline QStringList kinds()
{
    return {QStringLiteral("fifo"), QStringLiteral("fifo-link"), QStringLiteral("devzero"), QStringLiteral("folder"),
            QStringLiteral("socket")};
}

// What the readers name the kind in their reason ("not a regular file (a named pipe)").
inline QString kindName(const QString &kind)
{
    if (kind.startsWith(QLatin1String("fifo")))
        return QStringLiteral("a named pipe");
    if (kind == QLatin1String("devzero"))
        return QStringLiteral("a character device");
    if (kind == QLatin1String("folder"))
        return QStringLiteral("a folder");
    return QStringLiteral("a socket");
}

class SpecialFile {
public:
    // path is made the given kind of thing (its folder first); a regular file there goes.
    SpecialFile(const QString &path, const QString &kind) : path_(path)
    {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            return;
        QFile::remove(path);
        const QByteArray native = QFile::encodeName(path);
        if (kind == QLatin1String("fifo")) {
            fifo_ = path;
            ok_ = ::mkfifo(native.constData(), 0644) == 0;
        } else if (kind == QLatin1String("fifo-link")) {
            fifo_ = folder + QStringLiteral("/.pipe");
            ok_ = ::mkfifo(QFile::encodeName(fifo_).constData(), 0644) == 0 && QFile::link(fifo_, path);
        } else if (kind == QLatin1String("devzero")) {
            ok_ = QFile::link(QStringLiteral("/dev/zero"), path);
        } else if (kind == QLatin1String("folder")) {
            ok_ = QDir().mkdir(path);
        } else if (kind == QLatin1String("socket")) {
            socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            ok_ = socket_ >= 0 && size_t(native.size()) < sizeof address.sun_path;
            if (ok_) {
                std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
                ok_ = ::bind(socket_, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
                    && ::listen(socket_, 1) == 0;
            }
        }
    }
    ~SpecialFile()
    {
        if (socket_ >= 0)
            ::close(socket_);
    }
    SpecialFile(const SpecialFile &) = delete;
    SpecialFile &operator=(const SpecialFile &) = delete;

    bool ok() const { return ok_; }
    // The named pipe a reader may wait on (for oddfiles::FifoGuard), or "".
    QString fifo() const { return fifo_; }
    // The file a save lands on: the pipe for fifo-link, else the path itself.
    QString saved() const { return fifo_.isEmpty() ? path_ : fifo_; }

private:
    QString path_;
    QString fifo_;
    int socket_ = -1;
    bool ok_ = false;
};

} // namespace specialfiles
