#include "sim/shared_server.h"

#include "ipc/unix_address.h"

#include "sim/shared_protocol.h"
#include "sim/sim_dump.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using simshared::Message;
using simshared::Op;

namespace {

long long nowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const char *kEnumeratedPaths[] = {"shared:0:kbd", "shared:0:cmd", "shared:0:evt"};

} // namespace

struct SharedSimServer::Connection {
    int fd = -1;
    std::thread thread;
    std::atomic<bool> done{false};
    bool open = false;
    SimKeyboard::Interface iface = SimKeyboard::Interface::Command;
    uint64_t generation = 0;
    bool nonblocking = false;
};

SharedSimServer::SharedSimServer(std::shared_ptr<SimKeyboard> keyboard, std::string folder)
    : keyboard_(std::move(keyboard)), folder_(std::move(folder))
{
    idleSince_.store(nowSeconds());
}

SharedSimServer::~SharedSimServer()
{
    stop();
}

bool SharedSimServer::start(std::string *error, bool *alreadyRunning)
{
    if (alreadyRunning)
        *alreadyRunning = false;
    auto fail = [&](const std::string &why) {
        if (error)
            *error = why + ": " + std::strerror(errno);
        return false;
    };
    // The folder is this user's alone, whoever runs the server: a link, a folder of someone
    // else's or one others can enter would put the keyboard's files where another chose.
    if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST)
        return fail(folder_);
    struct stat st = {};
    if (::lstat(folder_.c_str(), &st) != 0)
        return fail(folder_);
    auto refuse = [&](const char *why) {
        if (error)
            *error = folder_ + ": " + why;
        return false;
    };
    if (S_ISLNK(st.st_mode))
        return refuse("a link, not a folder; give the folder itself");
    if (!S_ISDIR(st.st_mode))
        return refuse("not a folder");
    if (st.st_uid != ::geteuid())
        return refuse("not a folder of this user");
    if ((st.st_mode & 0077) != 0)
        return refuse("open to other users (chmod 700 makes it private)");
    // No link in it is followed either.
    serverLockFd_ = ::open(simshared::serverLockPath(folder_).c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (serverLockFd_ < 0)
        return fail(simshared::serverLockPath(folder_));
    if (::flock(serverLockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (alreadyRunning)
            *alreadyRunning = true;
        ::close(serverLockFd_);
        serverLockFd_ = -1;
        errno = EADDRINUSE;
        return fail("another simulated keyboard serves " + folder_);
    }
    // The transfer lock the clients take; readable by all, like a device node.
    const int lockFd = ::open(simshared::lockPath(folder_).c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (lockFd < 0) {
        const int saved = errno;
        ::close(serverLockFd_);
        serverLockFd_ = -1;
        errno = saved;
        return fail(simshared::lockPath(folder_));
    }
    ::close(lockFd);

    const std::string socketFile = simshared::socketPath(folder_);
    sockaddr_un addr;
    if (!ipc::unixAddress(socketFile, &addr))
        return fail(socketFile);
    ::unlink(socketFile.c_str()); // a stale one: the server lock says nobody serves it
    listenFd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        return fail("socket");
    if (::bind(listenFd_, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0
        || ::listen(listenFd_, 64) != 0)
        return fail(socketFile);
    if (::pipe2(quitPipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail("pipe");
    writeState();
    return true;
}

void SharedSimServer::quit()
{
    quitting_.store(true);
    if (quitPipe_[1] >= 0) {
        const char byte = 'q';
        const ssize_t n = ::write(quitPipe_[1], &byte, 1);
        (void)n;
    }
}

void SharedSimServer::serve(int wakeFd, void (*onWake)(SharedSimServer &, char), int idleLimitSeconds)
{
    while (!quitting_.load()) {
        if (idleLimitSeconds > 0 && idleSeconds() >= idleLimitSeconds)
            break;
        pollfd fds[3] = {{listenFd_, POLLIN, 0}, {quitPipe_[0], POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int r = ::poll(fds, wakeFd >= 0 ? 3 : 2, 1000);
        if (r < 0 && errno != EINTR)
            break;
        reap(false);
        if (r <= 0)
            continue;
        if (wakeFd >= 0 && (fds[2].revents & POLLIN)) {
            char byte = 0;
            while (::read(wakeFd, &byte, 1) == 1)
                if (onWake)
                    onWake(*this, byte);
        }
        if (fds[1].revents & POLLIN)
            break;
        if (fds[0].revents & POLLIN) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            auto c = std::make_shared<Connection>();
            c->fd = fd;
            std::lock_guard<std::mutex> lock(m_);
            connections_.push_back(c);
            c->thread = std::thread([this, c] { handle(c); });
        }
    }
}

void SharedSimServer::reap(bool all)
{
    std::vector<std::shared_ptr<Connection>> ended;
    {
        std::lock_guard<std::mutex> lock(m_);
        for (auto it = connections_.begin(); it != connections_.end();) {
            if (all || (*it)->done.load()) {
                ended.push_back(*it);
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
        if (connections_.empty() && !ended.empty())
            idleSince_.store(nowSeconds());
    }
    for (auto &c : ended) {
        if (all)
            ::shutdown(c->fd, SHUT_RDWR);
        if (c->thread.joinable())
            c->thread.join();
        ::close(c->fd);
    }
}

int SharedSimServer::idleSeconds() const
{
    std::lock_guard<std::mutex> lock(const_cast<std::mutex &>(m_));
    if (!connections_.empty())
        return 0;
    return static_cast<int>(nowSeconds() - idleSince_.load());
}

void SharedSimServer::stop()
{
    if (listenFd_ < 0 && connections_.empty())
        return;
    quitting_.store(true);
    // Releases every transfer blocked in the keyboard, so the connection threads end.
    const bool wasPlugged = keyboard_->isPlugged();
    keyboard_->unplug();
    reap(true);
    if (wasPlugged)
        keyboard_->plug();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(simshared::socketPath(folder_).c_str());
        listenFd_ = -1;
    }
    for (int &fd : quitPipe_) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    if (serverLockFd_ >= 0) {
        ::close(serverLockFd_);
        serverLockFd_ = -1;
    }
}

void SharedSimServer::writeState()
{
    // Replaced in one step; the programs using the keyboard watch the folder and take a
    // change as a device change (plugging in or out).
    const std::string path = simshared::statePath(folder_);
    const std::string temp = path + ".new";
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    FILE *f = ::fdopen(fd, "w");
    if (!f) {
        ::close(fd);
        return;
    }
    std::fprintf(f, "plugged=%d\ngeneration=%llu\n", keyboard_->isPlugged() ? 1 : 0,
                 static_cast<unsigned long long>(keyboard_->generation()));
    std::fclose(f);
    std::rename(temp.c_str(), path.c_str());
}

bool SharedSimServer::control(const std::string &command, std::string *answer)
{
    std::istringstream in(command);
    std::string word, arg;
    in >> word >> arg;
    answer->clear();
    SimKeyboard &kb = *keyboard_;
    if (word == "plug" || word == "unplug" || word == "toggle") {
        const bool plug = word == "plug" || (word == "toggle" && !kb.isPlugged());
        if (plug)
            kb.plug();
        else
            kb.unplug();
        writeState();
        *answer = plug ? "plugged" : "unplugged";
        return true;
    }
    if (word == "deny") {
        kb.setAccessDenied(arg != "off");
        return true;
    }
    if (word == "silent") {
        kb.setSilent(arg != "off");
        return true;
    }
    if (word == "hang") {
        if (arg == "off" || arg == "0")
            kb.setFeatureHang(std::chrono::milliseconds(0));
        else if (arg == "until")
            kb.setFeatureHang(SimKeyboard::kHangUntilReleased);
        else
            kb.setFeatureHang(std::chrono::milliseconds(std::atoi(arg.c_str())));
        return true;
    }
    if (word == "lighting") {
        const int type = arg.empty() ? 1 : std::atoi(arg.c_str());
        kb.emitLightingEvent({static_cast<uint8_t>(type), 63, 3, 0, 0, 0, 0});
        return true;
    }
    if (word == "profile") {
        const int n = std::atoi(arg.c_str());
        if (n < 1 || n > SimKeyboard::kProfiles)
            return false;
        kb.setCurrentProfile(static_cast<uint8_t>(n - 1));
        return true;
    }
    if (word == "echo") {
        kb.setFeatureReplyEcho(static_cast<uint8_t>(std::strtol(arg.c_str(), nullptr, 0)));
        return true;
    }
    if (word == "dump") {
        // The file is the rest of the line, blanks and all. A relative name would be taken
        // against the server's working folder, which the asker knows nothing of: the asker
        // resolves it, and one that still reaches here is refused.
        const std::string::size_type start = command.find_first_not_of(' ', command.find("dump") + 4);
        const std::string path = start == std::string::npos ? std::string() : command.substr(start);
        if (path.empty()) {
            *answer = "dump needs a file";
            return false;
        }
        if (path.front() != '/') {
            *answer = "dump needs an absolute file name, not \"" + path + "\"";
            return false;
        }
        if (!writeSimState(kb, QString::fromLocal8Bit(path.c_str()))) {
            *answer = "cannot write " + path;
            return false;
        }
        *answer = "wrote " + path;
        return true;
    }
    if (word == "stats") {
        std::ostringstream out;
        out << "requests=" << kb.requestCount() << "\ninterrupted=" << kb.interruptedDataPhases()
            << "\nrejected=" << kb.rejectedRequests() << "\nplugged=" << (kb.isPlugged() ? 1 : 0)
            << "\nprofile=" << int(kb.currentProfile()) + 1 << '\n';
        *answer = out.str();
        return true;
    }
    if (word == "quit") {
        // After the answer has gone out (see handle), or the asker would never hear it.
        quitAfterReply_.store(true);
        return true;
    }
    return false;
}

void SharedSimServer::handle(const std::shared_ptr<Connection> &c)
{
    Message incoming;
    while (simshared::receiveMessage(c->fd, &incoming)) {
        simshared::Request request;
        simshared::Reply reply;
        // Not a request of this wire: refused, the connection stays.
        const bool known = simshared::decodeRequest(incoming.bytes(), &request);
        const Op op = known ? request.op : Op::Control;
        if (known)
            reply = answer(*c, request);
        else
            reply.result = -1;
        if (!simshared::sendMessage(c->fd, simshared::encodeReply(op, reply)))
            break;
        if (quitAfterReply_.exchange(false))
            quit();
    }
    c->done.store(true);
}

simshared::Reply SharedSimServer::answer(Connection &c, const simshared::Request &request)
{
    SimKeyboard &kb = *keyboard_;
    simshared::Reply reply;
    // What the keyboard read into buffer, counted against the buffer.
    auto takeRead = [&reply](int r, const std::vector<uint8_t> &buffer) {
        if (r > static_cast<int>(buffer.size()))
            r = -1;
        reply.result = r;
        if (r > 0)
            reply.data.assign(buffer.begin(), buffer.begin() + r);
    };
    switch (request.op) {
    case Op::Enumerate: {
        const uint16_t vid = request.vendorId, pid = request.productId;
        const bool listed = kb.isPlugged() && (vid == 0 || vid == 0x04d9) && (pid == 0 || pid == 0xa1cd);
        reply.result = listed ? 3 : 0;
        if (listed) {
            // The boot keyboard first, as on the real device.
            const uint16_t usages[3][2] = {{0x0001, 0x0006}, {0xff01, 0x0001}, {0xff02, 0x0001}};
            for (int i = 0; i < 3; ++i)
                reply.devices.push_back({0x04d9, 0xa1cd, usages[i][0], usages[i][1], kEnumeratedPaths[i]});
        }
        break;
    }
    case Op::Access:
    case Op::Open: {
        const std::string &path = request.text;
        int error = 0;
        SimKeyboard::Interface iface = SimKeyboard::Interface::Command;
        if (path == "shared:0:cmd")
            iface = SimKeyboard::Interface::Command;
        else if (path == "shared:0:evt")
            iface = SimKeyboard::Interface::Event;
        else
            error = path == "shared:0:kbd" ? EBUSY : ENOENT;
        if (!error && !kb.isPlugged())
            error = ENOENT;
        if (!error && kb.accessDenied())
            error = EACCES;
        if (request.op == Op::Open && !error) {
            c.open = true;
            c.iface = iface;
            c.generation = kb.generation();
        }
        reply.result = request.op == Op::Open ? -error : error;
        break;
    }
    case Op::SetNonblocking:
        c.nonblocking = request.flag != 0;
        reply.result = 0;
        break;
    case Op::SendFeature:
    case Op::Write: {
        const std::vector<uint8_t> &data = request.data;
        reply.result = -1;
        if (c.open && c.iface == SimKeyboard::Interface::Command)
            reply.result = request.op == Op::SendFeature ? kb.onSendFeature(c.generation, data.data(), data.size())
                                                         : kb.onWrite(c.generation, data.data(), data.size());
        break;
    }
    case Op::GetFeature: {
        std::vector<uint8_t> buffer = request.data;
        int r = -1;
        if (c.open && c.iface == SimKeyboard::Interface::Command)
            r = kb.onGetFeature(c.generation, buffer.data(), buffer.size());
        takeRead(r, buffer);
        break;
    }
    case Op::Read: {
        std::vector<uint8_t> buffer(request.length);
        int r = -1;
        if (c.open)
            r = kb.onRead(c.generation, c.iface, buffer.data(), buffer.size(), c.nonblocking ? 0 : request.timeoutMs);
        takeRead(r, buffer);
        break;
    }
    case Op::Control: {
        std::string text;
        const bool ok = control(request.text, &text);
        reply.result = ok ? 0 : -1;
        const std::string shown = text.substr(0, simshared::kMaxMessage - 8);
        reply.data.assign(shown.begin(), shown.end());
        break;
    }
    }
    return reply;
}
