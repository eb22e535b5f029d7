#include "app/single_instance.h"

#include "ipc/runtime_dir.h"
#include "ipc/unix_address.h"

#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <memory>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char kRaise[] = "raise\n";
constexpr char kRaised[] = "raised\n";

bool addressOf(const QString &path, sockaddr_un *addr)
{
    return ipc::unixAddress(QFile::encodeName(path).toStdString(), addr);
}

// Asks the window listening at path to come to the front; true once it said it did.
bool askToRaise(const QString &path)
{
    sockaddr_un addr;
    if (!addressOf(path, &addr))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool raised = false;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0
        && ::send(fd, kRaise, sizeof kRaise - 1, MSG_NOSIGNAL) == ssize_t(sizeof kRaise - 1)) {
        pollfd p{fd, POLLIN, 0};
        char reply[16] = {};
        raised = ::poll(&p, 1, 3000) == 1 && ::recv(fd, reply, sizeof reply - 1, 0) > 0
                 && std::strncmp(reply, kRaised, sizeof kRaised - 1) == 0;
    }
    ::close(fd);
    return raised;
}

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    // Callers still waiting for an answer get none.
    for (QSocketNotifier *caller : findChildren<QSocketNotifier *>(QString(), Qt::FindDirectChildrenOnly))
        if (caller->isEnabled())
            ::close(int(caller->socket()));
    delete notifier_;
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(QFile::encodeName(socketPath_).constData());
    }
}

SingleInstance::Role SingleInstance::claim(QString *why)
{
    QString error;
    const QString folder = ipc::runtimeFolder(&error);
    if (folder.isEmpty()) {
        if (why)
            *why = error;
        return Role::First;
    }
    socketPath_ = folder + QStringLiteral("/window");
    const auto held = lock_.tryAcquire(QFile::encodeName(folder + QStringLiteral("/window.lock")).toStdString(), true);
    if (held == ipc::FileLock::Result::NoFile) {
        if (why)
            *why = QStringLiteral("%1: the window lock cannot be made").arg(folder);
        return Role::First;
    }
    if (held == ipc::FileLock::Result::Held) {
        sockaddr_un addr;
        if (!addressOf(socketPath_, &addr)) {
            if (why)
                *why = QStringLiteral("%1: the path is too long for a socket").arg(socketPath_);
            return Role::First;
        }
        // A socket left by a window that crashed: the lock says nobody listens on it.
        ::unlink(addr.sun_path);
        listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0
            || ::listen(listenFd_, 4) != 0) {
            if (why)
                *why = QStringLiteral("%1: %2").arg(socketPath_, QString::fromLocal8Bit(std::strerror(errno)));
            if (listenFd_ >= 0)
                ::close(listenFd_);
            listenFd_ = -1;
            return Role::First;
        }
        notifier_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read);
        connect(notifier_, &QSocketNotifier::activated, this, &SingleInstance::accept);
        return Role::First;
    }
    // The first window may be between taking the lock and listening: a few tries.
    for (int attempt = 0; attempt < 30; ++attempt) {
        if (askToRaise(socketPath_))
            return Role::Raised;
        QThread::msleep(100);
    }
    if (why)
        *why = QStringLiteral("another window of r5config runs but does not answer");
    return Role::NotAnswering;
}

void SingleInstance::accept()
{
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (callers_ >= kMaxCallers) {
            ::close(fd);
            continue;
        }
        serve(fd);
    }
}

void SingleInstance::serve(int fd)
{
    // Each caller has its own notifier and deadline, so a caller that sends nothing holds
    // up neither the window nor the callers after it.
    ++callers_;
    auto *reader = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    auto *deadline = new QTimer(reader);
    auto request = std::make_shared<QByteArray>();
    const auto done = [this, reader, deadline, fd] {
        deadline->stop();
        reader->setEnabled(false);
        ::close(fd);
        --callers_;
        reader->deleteLater();
    };
    connect(deadline, &QTimer::timeout, reader, done);
    connect(reader, &QSocketNotifier::activated, reader, [this, fd, request, done] {
        char bytes[16];
        const ssize_t n = ::recv(fd, bytes, sizeof bytes, 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (n > 0)
            request->append(bytes, int(n));
        if (n > 0 && !request->contains('\n') && request->size() < int(sizeof kRaise))
            return;
        if (request->startsWith(kRaise)) {
            emit raiseRequested();
            // Seven bytes into a new connection's empty buffer: never short.
            ::send(fd, kRaised, sizeof kRaised - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        done();
    });
    deadline->setSingleShot(true);
    deadline->start(kCallerMs);
}
