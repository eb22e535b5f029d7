#include "sim/sim_backend.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

class SimHidDevice final : public HidDevice {
public:
    SimHidDevice(std::shared_ptr<SimKeyboard> keyboard, SimKeyboard::Interface iface, uint64_t generation)
        : keyboard_(std::move(keyboard)), iface_(iface), generation_(generation)
    {
    }
    int setNonblocking(int nonblock) override
    {
        nonblocking_ = nonblock != 0;
        return 0;
    }
    int sendFeatureReport(const unsigned char *data, size_t length) override
    {
        return iface_ == SimKeyboard::Interface::Command ? keyboard_->onSendFeature(generation_, data, length) : -1;
    }
    int getFeatureReport(unsigned char *data, size_t length) override
    {
        return iface_ == SimKeyboard::Interface::Command ? keyboard_->onGetFeature(generation_, data, length) : -1;
    }
    int write(const unsigned char *data, size_t length) override
    {
        return iface_ == SimKeyboard::Interface::Command ? keyboard_->onWrite(generation_, data, length) : -1;
    }
    int readTimeout(unsigned char *data, size_t length, int milliseconds) override
    {
        return keyboard_->onRead(generation_, iface_, data, length, nonblocking_ ? 0 : milliseconds);
    }

private:
    std::shared_ptr<SimKeyboard> keyboard_;
    SimKeyboard::Interface iface_;
    uint64_t generation_;
    bool nonblocking_ = false;
};

} // namespace

SimHidBackend::SimHidBackend(std::shared_ptr<SimKeyboard> keyboard, Options options)
{
    addKeyboard(std::move(keyboard), options);
}

void SimHidBackend::addKeyboard(std::shared_ptr<SimKeyboard> keyboard, Options options)
{
    // The lock file stands for the keyboard's device node: it is there while the keyboard is.
    if (!options.lockFile.empty()) {
        const int fd = ::open(options.lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
    std::lock_guard<std::mutex> lock(m_);
    keyboards_.push_back(Entry{std::move(keyboard), options});
}

std::vector<HidDeviceInfo> SimHidBackend::enumerate(uint16_t vendorId, uint16_t productId)
{
    std::lock_guard<std::mutex> lock(m_);
    ++enumerations_;
    std::vector<HidDeviceInfo> out;
    for (size_t n = 0; n < keyboards_.size(); ++n) {
        const Entry &e = keyboards_[n];
        if (!e.keyboard->isPlugged())
            continue;
        if ((vendorId && vendorId != e.options.vendorId) || (productId && productId != e.options.productId))
            continue;
        const std::string base = "sim:" + std::to_string(n) + ":";
        // The keyboard's standard boot interface comes first, as on the real device.
        out.push_back({base + "kbd", e.options.vendorId, e.options.productId, 0x0001, 0x0006});
        if (e.options.commandInterface)
            out.push_back({base + "cmd", e.options.vendorId, e.options.productId, 0xff01, 0x0001});
        if (e.options.eventInterface)
            out.push_back({base + "evt", e.options.vendorId, e.options.productId, 0xff02, 0x0001});
    }
    return out;
}

const SimHidBackend::Entry *SimHidBackend::entryFor(const std::string &path, std::string *kind) const
{
    unsigned n = 0;
    char k[8] = {};
    if (std::sscanf(path.c_str(), "sim:%u:%7s", &n, k) != 2 || n >= keyboards_.size())
        return nullptr;
    *kind = k;
    return &keyboards_[n];
}

std::unique_ptr<HidDevice> SimHidBackend::openPath(const std::string &path)
{
    std::lock_guard<std::mutex> lock(m_);
    ++opens_;
    std::string k;
    const Entry *e = entryFor(path, &k);
    if (!e || !e->keyboard->isPlugged() || e->keyboard->accessDenied())
        return nullptr;
    if (k == "cmd" && e->options.commandInterface)
        return std::make_unique<SimHidDevice>(e->keyboard, SimKeyboard::Interface::Command, e->keyboard->generation());
    if (k == "evt" && e->options.eventInterface)
        return std::make_unique<SimHidDevice>(e->keyboard, SimKeyboard::Interface::Event, e->keyboard->generation());
    return nullptr; // the boot interface belongs to the system's keyboard driver
}

std::string SimHidBackend::lockFile(const std::string &path) const
{
    std::lock_guard<std::mutex> lock(m_);
    std::string k;
    const Entry *e = entryFor(path, &k);
    return e ? e->options.lockFile : std::string();
}

int SimHidBackend::probeAccess(const std::string &path) const
{
    std::lock_guard<std::mutex> lock(m_);
    std::string k;
    const Entry *e = entryFor(path, &k);
    if (!e || !e->keyboard->isPlugged())
        return ENOENT;
    return e->keyboard->accessDenied() ? EACCES : 0;
}

int SimHidBackend::openCount() const
{
    std::lock_guard<std::mutex> lock(m_);
    return opens_;
}

int SimHidBackend::enumerateCount() const
{
    std::lock_guard<std::mutex> lock(m_);
    return enumerations_;
}
