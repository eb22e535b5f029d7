#include "sim/shared_backend.h"

#include "ipc/runtime_dir.h"
#include "sim/shared_protocol.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <unistd.h>

using simshared::Message;
using simshared::Op;

namespace {

// One open interface: a connection of its own.
class SharedSimDevice final : public HidDevice {
public:
    explicit SharedSimDevice(int fd) : fd_(fd) {}
    ~SharedSimDevice() override { ::close(fd_); }
    SharedSimDevice(const SharedSimDevice &) = delete;
    SharedSimDevice &operator=(const SharedSimDevice &) = delete;

    int setNonblocking(int nonblock) override
    {
        Message m;
        m.putU8(static_cast<uint8_t>(Op::SetNonblocking));
        m.putU8(nonblock ? 1 : 0);
        return call(m, nullptr, 0);
    }
    int sendFeatureReport(const unsigned char *data, size_t length) override { return send(Op::SendFeature, data, length); }
    int write(const unsigned char *data, size_t length) override { return send(Op::Write, data, length); }
    int getFeatureReport(unsigned char *data, size_t length) override
    {
        Message m;
        m.putU8(static_cast<uint8_t>(Op::GetFeature));
        m.putI32(static_cast<int32_t>(length));
        m.putBytes(data, length);
        return call(m, data, length);
    }
    int readTimeout(unsigned char *data, size_t length, int milliseconds) override
    {
        Message m;
        m.putU8(static_cast<uint8_t>(Op::Read));
        m.putI32(static_cast<int32_t>(length));
        m.putI32(milliseconds);
        return call(m, data, length);
    }

private:
    int send(Op op, const unsigned char *data, size_t length)
    {
        if (length > simshared::kMaxMessage - 1)
            return -1;
        Message m;
        m.putU8(static_cast<uint8_t>(op));
        m.putBytes(data, length);
        return call(m, nullptr, 0);
    }
    // A gone server reads as a gone keyboard: every call fails.
    int call(const Message &request, unsigned char *out, size_t outLength)
    {
        Message reply;
        if (!simshared::sendMessage(fd_, request) || !simshared::receiveMessage(fd_, &reply))
            return -1;
        int32_t result = -1;
        if (!reply.getI32(&result))
            return -1;
        if (out && result > 0) {
            const std::vector<uint8_t> data = reply.rest();
            std::copy(data.begin(), data.begin() + static_cast<long>(std::min(outLength, data.size())), out);
        }
        return result;
    }

    int fd_;
};

// One request on a connection of its own; false when no server answers.
bool ask(const std::string &folder, const Message &request, Message *reply)
{
    const int fd = simshared::connectTo(simshared::socketPath(folder));
    if (fd < 0)
        return false;
    const bool ok = simshared::sendMessage(fd, request) && simshared::receiveMessage(fd, reply, 5000);
    ::close(fd);
    return ok;
}

bool serverAnswers(const std::string &folder)
{
    const int fd = simshared::connectTo(simshared::socketPath(folder));
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

SharedSimBackend::SharedSimBackend(std::string folder) : folder_(std::move(folder)) {}

std::string SharedSimBackend::defaultFolder()
{
    const QString runtime = ipc::runtimeFolder();
    if (runtime.isEmpty())
        return {};
    return QFile::encodeName(runtime + QStringLiteral("/simulated-keyboard")).toStdString();
}

bool SharedSimBackend::ensureServer(const std::string &folder, QString *error)
{
    if (folder.empty()) {
        if (error)
            *error = QStringLiteral("no runtime folder for the shared simulated keyboard");
        return false;
    }
    if (serverAnswers(folder))
        return true;
    // Beside this program (a build, an installation), else wherever PATH has it.
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/r5sim");
    if (!QFileInfo(program).isExecutable())
        program = QStandardPaths::findExecutable(QStringLiteral("r5sim"));
    if (program.isEmpty()) {
        if (error)
            *error = QStringLiteral("r5sim, the shared simulated keyboard, is not installed");
        return false;
    }
    QProcess server;
    server.setProgram(program);
    server.setArguments({QStringLiteral("--folder"), QString::fromLocal8Bit(folder.c_str()), QStringLiteral("--daemon")});
    // Its own streams: a server holding the caller's output open would keep a reader of
    // that output waiting for its end.
    server.setStandardInputFile(QProcess::nullDevice());
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    if (!server.startDetached()) {
        if (error)
            *error = QStringLiteral("%1 cannot be started").arg(program);
        return false;
    }
    for (int i = 0; i < 300; ++i) {
        if (serverAnswers(folder))
            return true;
        QThread::msleep(10);
    }
    if (error)
        *error = QStringLiteral("the shared simulated keyboard does not answer at %1")
                     .arg(QString::fromLocal8Bit(folder.c_str()));
    return false;
}

bool SharedSimBackend::control(const std::string &folder, const std::string &command, std::string *answer)
{
    Message request;
    request.putU8(static_cast<uint8_t>(Op::Control));
    request.putText(command);
    Message reply;
    if (!ask(folder, request, &reply))
        return false;
    int32_t result = -1;
    reply.getI32(&result);
    const std::vector<uint8_t> text = reply.rest();
    if (answer)
        answer->assign(text.begin(), text.end());
    return result == 0;
}

std::vector<HidDeviceInfo> SharedSimBackend::enumerate(uint16_t vendorId, uint16_t productId)
{
    Message request;
    request.putU8(static_cast<uint8_t>(Op::Enumerate));
    request.putU16(vendorId);
    request.putU16(productId);
    Message reply;
    std::vector<HidDeviceInfo> out;
    int32_t count = 0;
    if (!ask(folder_, request, &reply) || !reply.getI32(&count))
        return out;
    for (int32_t i = 0; i < count && i < 16; ++i) {
        HidDeviceInfo info;
        uint8_t length = 0;
        std::vector<uint8_t> path;
        if (!reply.getU16(&info.vendorId) || !reply.getU16(&info.productId) || !reply.getU16(&info.usagePage)
            || !reply.getU16(&info.usage) || !reply.getU8(&length) || !reply.getBytes(length, &path))
            break;
        info.path.assign(path.begin(), path.end());
        out.push_back(std::move(info));
    }
    return out;
}

std::unique_ptr<HidDevice> SharedSimBackend::openPath(const std::string &path)
{
    const int fd = simshared::connectTo(simshared::socketPath(folder_));
    if (fd < 0)
        return nullptr;
    Message request;
    request.putU8(static_cast<uint8_t>(Op::Open));
    request.putText(path);
    Message reply;
    int32_t result = -1;
    if (!simshared::sendMessage(fd, request) || !simshared::receiveMessage(fd, &reply, 5000)
        || !reply.getI32(&result) || result != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<SharedSimDevice>(fd);
}

std::string SharedSimBackend::lockFile(const std::string &path) const
{
    (void)path;
    return simshared::lockPath(folder_);
}

int SharedSimBackend::probeAccess(const std::string &path) const
{
    Message request;
    request.putU8(static_cast<uint8_t>(Op::Access));
    request.putText(path);
    Message reply;
    int32_t result = ENOENT;
    if (!ask(folder_, request, &reply) || !reply.getI32(&result))
        return ENOENT;
    return result;
}

SharedSimMonitor::SharedSimMonitor(const std::string &folder, QObject *parent)
    : HotplugMonitor(parent), statePath_(QString::fromLocal8Bit(simshared::statePath(folder).c_str()))
{
    QFile state(statePath_);
    if (state.open(QIODevice::ReadOnly))
        lastState_ = state.readAll();
    watcher_ = new QFileSystemWatcher(this);
    if (!watcher_->addPath(QString::fromLocal8Bit(folder.c_str()))) {
        delete watcher_;
        watcher_ = nullptr;
        return;
    }
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &SharedSimMonitor::check);
}

void SharedSimMonitor::check()
{
    QFile state(statePath_);
    if (!state.open(QIODevice::ReadOnly))
        return;
    const QByteArray now = state.readAll();
    if (now == lastState_)
        return;
    lastState_ = now;
    emit devicesChanged();
}
