#include "app/single_instance.h"

#include "ipc/runtime_dir.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

constexpr char kRaise[] = "raise\n";
constexpr char kRaised[] = "raised\n";

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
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
    const QString socketPath = folder + QStringLiteral("/window");
    const auto held = lock_.tryAcquire(QFile::encodeName(folder + QStringLiteral("/window.lock")).toStdString(), true);
    if (held == ipc::FileLock::Result::Held) {
        // A socket file left by a window that crashed would make listen() fail.
        QLocalServer::removeServer(socketPath);
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server_->listen(socketPath) && why)
            *why = server_->errorString();
        connect(server_, &QLocalServer::newConnection, this, &SingleInstance::answer);
        return Role::First;
    }
    if (held == ipc::FileLock::Result::NoFile) {
        if (why)
            *why = QStringLiteral("%1: the window lock cannot be made").arg(folder);
        return Role::First;
    }
    // The first window may be between taking the lock and listening: a few tries.
    for (int attempt = 0; attempt < 30; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(500)) {
            socket.write(kRaise);
            if (socket.waitForBytesWritten(1000) && socket.waitForReadyRead(3000)
                && socket.readLine().startsWith("raised"))
                return Role::Raised;
            break;
        }
        QThread::msleep(100);
    }
    if (why)
        *why = QStringLiteral("another window of r5config runs but does not answer");
    return Role::NotAnswering;
}

void SingleInstance::answer()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() == kRaise) {
                    emit raiseRequested();
                    socket->write(kRaised);
                    socket->flush();
                }
            }
        });
    }
}
