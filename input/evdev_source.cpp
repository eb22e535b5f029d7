#include "input/evdev_source.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace r5input {

struct EvdevSource::Device {
    std::string path; // empty for adopted descriptors
    int fd = -1;
    EvdevDecoder decoder;

    Device(std::string p, int f, LinuxKeyState *keys, HookCore *core, EvdevDecoder::StateQuery query)
        : path(std::move(p)), fd(f), decoder(keys, core, std::move(query))
    {
    }
    ~Device()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

namespace {

bool readKeyState(int fd, EvdevDecoder::KeyBits *out)
{
    unsigned char bits[(KEY_CNT + 7) / 8] = {};
    if (::ioctl(fd, EVIOCGKEY(sizeof bits), bits) < 0)
        return false;
    out->reset();
    for (std::size_t code = 0; code < out->size(); ++code)
        if (bits[code / 8] & (1u << (code % 8)))
            out->set(code);
    return true;
}

bool isEventNode(const char *name)
{
    return std::strncmp(name, "event", 5) == 0;
}

} // namespace

EvdevSource::EvdevSource(LinuxKeyState *keys, HookCore *core) : keys_(keys), core_(core) {}

EvdevSource::~EvdevSource()
{
    devices_.clear();
    if (watchFd_ >= 0)
        ::close(watchFd_);
}

bool EvdevSource::isInteresting(int fd)
{
    unsigned char bits[(KEY_CNT + 7) / 8] = {};
    if (::ioctl(fd, EVIOCGBIT(EV_KEY, sizeof bits), bits) < 0)
        return false;
    ScanCode unused;
    for (int code = 0; code < KEY_CNT; ++code) {
        if (!(bits[code / 8] & (1u << (code % 8))))
            continue;
        if (isEvdevMouseButton(quint16(code)) || scanCodeForLinuxKey(quint16(code), &unused))
            return true;
    }
    return false;
}

bool EvdevSource::openDevice(const std::string &path)
{
    for (const auto &device : devices_)
        if (device->path == path)
            return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false; // not ours to read: permissions decide
    if (!isInteresting(fd)) {
        ::close(fd);
        return false;
    }
    devices_.push_back(std::make_unique<Device>(path, fd, keys_, core_,
                                                [fd](EvdevDecoder::KeyBits *bits) { return readKeyState(fd, bits); }));
    return true;
}

int EvdevSource::openDirectory(const QString &dir)
{
    dir_ = QFile::encodeName(dir).toStdString();
    if (watchFd_ < 0) {
        watchFd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // Permissions are often granted just after a node appears, hence IN_ATTRIB.
        if (watchFd_ >= 0 && ::inotify_add_watch(watchFd_, dir_.c_str(), IN_CREATE | IN_ATTRIB) < 0) {
            ::close(watchFd_);
            watchFd_ = -1;
        }
    }
    int opened = 0;
    const QStringList names = QDir(dir).entryList({QStringLiteral("event*")}, QDir::System | QDir::Files, QDir::Name);
    for (const QString &name : names)
        if (openDevice(dir_ + "/" + QFile::encodeName(name).toStdString()))
            ++opened;
    return opened;
}

bool EvdevSource::adoptDescriptor(int fd)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return false;
    ::fcntl(copy, F_SETFL, ::fcntl(copy, F_GETFL) | O_NONBLOCK);
    devices_.push_back(std::make_unique<Device>(std::string(), copy, keys_, core_,
                                                [copy](EvdevDecoder::KeyBits *bits) { return readKeyState(copy, bits); }));
    return true;
}

void EvdevSource::appendPollFds(std::vector<pollfd> *fds) const
{
    for (const auto &device : devices_)
        fds->push_back({device->fd, POLLIN, 0});
    if (watchFd_ >= 0)
        fds->push_back({watchFd_, POLLIN, 0});
}

void EvdevSource::readDevice(Device &device, bool *gone)
{
    char buffer[64 * sizeof(input_event)];
    for (;;) {
        const ssize_t n = ::read(device.fd, buffer, sizeof buffer);
        if (n > 0) {
            device.decoder.feedBytes(buffer, std::size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        *gone = true; // unplugged (ENODEV) or the writer closed its end
        return;
    }
}

void EvdevSource::readWatch()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(watchFd_, buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (ssize_t offset = 0; offset < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
            if (event->len > 0 && isEventNode(event->name))
                openDevice(dir_ + "/" + event->name);
            offset += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

void EvdevSource::handle(const pollfd *fds, std::size_t count)
{
    const std::size_t deviceFds = std::min(count, devices_.size());
    std::vector<std::size_t> goneDevices;
    for (std::size_t i = 0; i < deviceFds; ++i) {
        if (!fds[i].revents)
            continue;
        bool gone = (fds[i].revents & (POLLERR | POLLNVAL)) != 0;
        if (!gone)
            readDevice(*devices_[i], &gone);
        if (gone)
            goneDevices.push_back(i);
    }
    std::vector<std::unique_ptr<Device>> vanished;
    for (auto it = goneDevices.rbegin(); it != goneDevices.rend(); ++it) {
        vanished.push_back(std::move(devices_[*it]));
        devices_.erase(devices_.begin() + std::ptrdiff_t(*it));
    }
    // What an unplugged device held is released, or its next press on another keyboard
    // would pass as a key repeat of a key still down. Keys held on a remaining device stay.
    if (!vanished.empty()) {
        EvdevDecoder::KeyBits heldElsewhere;
        for (const auto &device : devices_)
            heldElsewhere |= device->decoder.held();
        for (const auto &device : vanished)
            device->decoder.releaseHeld(heldElsewhere);
    }
    if (count > deviceFds && watchFd_ >= 0 && fds[deviceFds].revents)
        readWatch();
}

} // namespace r5input
