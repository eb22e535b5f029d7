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
        simshared::Request r;
        r.op = Op::SetNonblocking;
        r.flag = nonblock ? 1 : 0;
        return call(r, nullptr, 0);
    }
    int sendFeatureReport(const unsigned char *data, size_t length) override { return send(Op::SendFeature, data, length); }
    int write(const unsigned char *data, size_t length) override { return send(Op::Write, data, length); }
    int getFeatureReport(unsigned char *data, size_t length) override
    {
        if (length > simshared::kMaxReport)
            return -1;
        simshared::Request r;
        r.op = Op::GetFeature;
        r.length = static_cast<uint32_t>(length);
        r.data.assign(data, data + length);
        return call(r, data, length);
    }
    int readTimeout(unsigned char *data, size_t length, int milliseconds) override
    {
        if (length > simshared::kMaxReport)
            return -1;
        simshared::Request r;
        r.op = Op::Read;
        r.length = static_cast<uint32_t>(length);
        r.timeoutMs = milliseconds;
        return call(r, data, length);
    }

private:
    int send(Op op, const unsigned char *data, size_t length)
    {
        if (length > simshared::kMaxMessage - 1)
            return -1;
        simshared::Request r;
        r.op = op;
        r.data.assign(data, data + length);
        return call(r, nullptr, 0);
    }
    // A gone server reads as a gone keyboard, and a reply that is not one to this request
    // as a failed transfer: every such call fails. The bytes read land in out, whose
    // outLength the reply's count is checked against.
    int call(const simshared::Request &request, unsigned char *out, size_t outLength)
    {
        Message incoming;
        if (!simshared::sendMessage(fd_, simshared::encodeRequest(request)) || !simshared::receiveMessage(fd_, &incoming))
            return -1;
        simshared::Reply reply;
        if (!simshared::decodeReply(request.op, outLength, incoming.bytes(), &reply))
            return -1;
        if (out && !reply.data.empty())
            std::copy(reply.data.begin(), reply.data.end(), out);
        return reply.result;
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
    simshared::Request request;
    request.op = Op::Control;
    request.text = command;
    Message incoming;
    simshared::Reply reply;
    if (!ask(folder, simshared::encodeRequest(request), &incoming)
        || !simshared::decodeReply(Op::Control, 0, incoming.bytes(), &reply))
        return false;
    if (answer)
        answer->assign(reply.data.begin(), reply.data.end());
    return reply.result == 0;
}

std::vector<HidDeviceInfo> SharedSimBackend::enumerate(uint16_t vendorId, uint16_t productId)
{
    simshared::Request request;
    request.op = Op::Enumerate;
    request.vendorId = vendorId;
    request.productId = productId;
    Message incoming;
    simshared::Reply reply;
    std::vector<HidDeviceInfo> out;
    if (!ask(folder_, simshared::encodeRequest(request), &incoming)
        || !simshared::decodeReply(Op::Enumerate, 0, incoming.bytes(), &reply))
        return out;
    for (const simshared::DeviceEntry &d : reply.devices) {
        HidDeviceInfo info;
        info.vendorId = d.vendorId;
        info.productId = d.productId;
        info.usagePage = d.usagePage;
        info.usage = d.usage;
        info.path = d.path;
        out.push_back(std::move(info));
    }
    return out;
}

std::unique_ptr<HidDevice> SharedSimBackend::openPath(const std::string &path)
{
    const int fd = simshared::connectTo(simshared::socketPath(folder_));
    if (fd < 0)
        return nullptr;
    simshared::Request request;
    request.op = Op::Open;
    request.text = path;
    Message incoming;
    simshared::Reply reply;
    if (!simshared::sendMessage(fd, simshared::encodeRequest(request)) || !simshared::receiveMessage(fd, &incoming, 5000)
        || !simshared::decodeReply(Op::Open, 0, incoming.bytes(), &reply) || reply.result != 0) {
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
    simshared::Request request;
    request.op = Op::Access;
    request.text = path;
    Message incoming;
    simshared::Reply reply;
    if (!ask(folder_, simshared::encodeRequest(request), &incoming)
        || !simshared::decodeReply(Op::Access, 0, incoming.bytes(), &reply))
        return ENOENT;
    return reply.result;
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
