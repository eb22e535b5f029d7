#include "sim/shared_protocol.h"

#include "ipc/unix_address.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace simshared {

void Message::putU16(uint16_t v)
{
    bytes_.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void Message::putI32(int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<uint8_t>((u >> (8 * i)) & 0xFF));
}

bool Message::getU8(uint8_t *v)
{
    if (at_ + 1 > bytes_.size()) {
        at_ = bytes_.size() + 1;
        return false;
    }
    *v = bytes_[at_++];
    return true;
}

bool Message::getU16(uint16_t *v)
{
    if (at_ + 2 > bytes_.size()) {
        at_ = bytes_.size() + 1;
        return false;
    }
    *v = static_cast<uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    at_ += 2;
    return true;
}

bool Message::getI32(int32_t *v)
{
    if (at_ + 4 > bytes_.size()) {
        at_ = bytes_.size() + 1;
        return false;
    }
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(bytes_[at_ + static_cast<size_t>(i)]) << (8 * i);
    *v = static_cast<int32_t>(u);
    at_ += 4;
    return true;
}

bool Message::getBytes(size_t n, std::vector<uint8_t> *out)
{
    if (at_ + n > bytes_.size()) {
        at_ = bytes_.size() + 1;
        return false;
    }
    out->assign(bytes_.begin() + static_cast<long>(at_), bytes_.begin() + static_cast<long>(at_ + n));
    at_ += n;
    return true;
}

std::vector<uint8_t> Message::rest()
{
    if (at_ >= bytes_.size())
        return {};
    std::vector<uint8_t> out(bytes_.begin() + static_cast<long>(at_), bytes_.end());
    at_ = bytes_.size();
    return out;
}

bool sendMessage(int fd, const Message &message)
{
    const auto &b = message.bytes();
    if (b.empty() || b.size() > kMaxMessage)
        return false;
    for (;;) {
        const ssize_t n = ::send(fd, b.data(), b.size(), MSG_NOSIGNAL);
        if (n == static_cast<ssize_t>(b.size()))
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
}

bool receiveMessage(int fd, Message *message, int timeoutMs)
{
    if (timeoutMs >= 0) {
        pollfd p{fd, POLLIN, 0};
        int r = 0;
        do {
            r = ::poll(&p, 1, timeoutMs);
        } while (r < 0 && errno == EINTR);
        if (r <= 0)
            return false;
    }
    std::vector<uint8_t> buffer(kMaxMessage);
    for (;;) {
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n > 0) {
            buffer.resize(static_cast<size_t>(n));
            *message = Message(std::move(buffer));
            return true;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return false; // 0: the other side closed
    }
}

int connectTo(const std::string &socketFile)
{
    sockaddr_un addr;
    if (!ipc::unixAddress(socketFile, &addr))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int r = 0;
    do {
        r = ::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

} // namespace simshared
