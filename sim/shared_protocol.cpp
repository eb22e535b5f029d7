#include "sim/shared_protocol.h"

#include "ipc/unix_address.h"

#include <algorithm>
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
    // Not at_ + n: a huge n would wrap around.
    if (at_ > bytes_.size() || n > bytes_.size() - at_) {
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

bool operator==(const Request &a, const Request &b)
{
    return a.op == b.op && a.vendorId == b.vendorId && a.productId == b.productId && a.text == b.text
        && a.flag == b.flag && a.data == b.data && a.length == b.length && a.timeoutMs == b.timeoutMs;
}

bool operator==(const DeviceEntry &a, const DeviceEntry &b)
{
    return a.vendorId == b.vendorId && a.productId == b.productId && a.usagePage == b.usagePage
        && a.usage == b.usage && a.path == b.path;
}

bool operator==(const Reply &a, const Reply &b)
{
    return a.result == b.result && a.devices == b.devices && a.data == b.data;
}

namespace {

std::string asText(const std::vector<uint8_t> &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A buffer length as sent: u32 on the wire, at most kMaxReport.
bool getLength(Message &m, uint32_t *length)
{
    int32_t raw = 0;
    if (!m.getI32(&raw))
        return false;
    *length = static_cast<uint32_t>(raw);
    return *length <= kMaxReport;
}

} // namespace

bool decodeRequest(const std::vector<uint8_t> &bytes, Request *request)
{
    Message m(bytes);
    uint8_t op = 0;
    if (!m.getU8(&op))
        return false;
    Request r;
    r.op = static_cast<Op>(op);
    switch (r.op) {
    case Op::Enumerate:
        if (!m.getU16(&r.vendorId) || !m.getU16(&r.productId))
            return false;
        break;
    case Op::Access:
    case Op::Open:
    case Op::Control:
        r.text = asText(m.rest());
        break;
    case Op::SetNonblocking:
        if (!m.getU8(&r.flag))
            return false;
        break;
    case Op::SendFeature:
    case Op::Write:
        r.data = m.rest();
        break;
    case Op::GetFeature:
        if (!getLength(m, &r.length) || !m.getBytes(r.length, &r.data))
            return false;
        break;
    case Op::Read:
        if (!getLength(m, &r.length) || !m.getI32(&r.timeoutMs))
            return false;
        break;
    default:
        return false;
    }
    if (!m.atEnd())
        return false;
    *request = std::move(r);
    return true;
}

Message encodeRequest(const Request &r)
{
    Message m;
    m.putU8(static_cast<uint8_t>(r.op));
    switch (r.op) {
    case Op::Enumerate:
        m.putU16(r.vendorId);
        m.putU16(r.productId);
        break;
    case Op::Access:
    case Op::Open:
    case Op::Control:
        m.putText(r.text);
        break;
    case Op::SetNonblocking:
        m.putU8(r.flag);
        break;
    case Op::SendFeature:
    case Op::Write:
        m.putBytes(r.data.data(), r.data.size());
        break;
    case Op::GetFeature:
        m.putI32(static_cast<int32_t>(r.length));
        m.putBytes(r.data.data(), r.data.size());
        break;
    case Op::Read:
        m.putI32(static_cast<int32_t>(r.length));
        m.putI32(r.timeoutMs);
        break;
    }
    return m;
}

bool decodeReply(Op op, size_t bufferLength, const std::vector<uint8_t> &bytes, Reply *reply)
{
    Message m(bytes);
    Reply r;
    if (!m.getI32(&r.result))
        return false;
    switch (op) {
    case Op::Enumerate:
        if (r.result < 0 || r.result > kMaxDevices)
            return false;
        for (int32_t i = 0; i < r.result; ++i) {
            DeviceEntry d;
            uint8_t length = 0;
            std::vector<uint8_t> path;
            if (!m.getU16(&d.vendorId) || !m.getU16(&d.productId) || !m.getU16(&d.usagePage)
                || !m.getU16(&d.usage) || !m.getU8(&length) || !m.getBytes(length, &path))
                return false;
            d.path = asText(path);
            r.devices.push_back(std::move(d));
        }
        break;
    case Op::GetFeature:
    case Op::Read:
        // The count is checked against the caller's buffer: a larger one would have the
        // caller take bytes it never got (those of an earlier reply) for this reply's.
        if (r.result > 0
            && (static_cast<size_t>(r.result) > std::min<size_t>(bufferLength, kMaxReport)
                || !m.getBytes(static_cast<size_t>(r.result), &r.data)))
            return false;
        break;
    case Op::Control:
        r.data = m.rest();
        break;
    case Op::Access:
    case Op::Open:
    case Op::SetNonblocking:
    case Op::SendFeature:
    case Op::Write:
        break;
    default:
        return false;
    }
    if (!m.atEnd())
        return false;
    *reply = std::move(r);
    return true;
}

Message encodeReply(Op op, const Reply &r)
{
    Message m;
    m.putI32(r.result);
    switch (op) {
    case Op::Enumerate:
        for (const DeviceEntry &d : r.devices) {
            m.putU16(d.vendorId);
            m.putU16(d.productId);
            m.putU16(d.usagePage);
            m.putU16(d.usage);
            const std::string path = d.path.substr(0, 255);
            m.putU8(static_cast<uint8_t>(path.size()));
            m.putText(path);
        }
        break;
    case Op::GetFeature:
    case Op::Read:
        if (r.result > 0)
            m.putBytes(r.data.data(), r.data.size());
        break;
    case Op::Control:
        m.putBytes(r.data.data(), r.data.size());
        break;
    default:
        break;
    }
    return m;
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
