#include "device/hid_backend.h"

#include <hidapi/hidapi.h>

#include <cerrno>
#include <mutex>
#include <unistd.h>

namespace {

// hidapi keeps process-wide state without a lock of its own: hid_init (which
// hid_enumerate and hid_open_path call first) frees and replaces a global error string,
// and a failed enumerate or open sets it again. The link reaches these calls from the
// GUI thread (discovery), the worker (each transfer opens afresh) and the listener at the
// same time, most of all when the keyboard is unplugged and every open fails; unguarded,
// two threads free the same string. Every call that touches that state goes through this
// lock (hid_error(NULL), which reads that string, would need it too; the link does not
// call it). The transfers themselves only touch their own device's state and stay outside
// it, so a transfer stuck in the kernel never holds up an open elsewhere.
std::mutex &globalStateMutex()
{
    static std::mutex m;
    return m;
}

using HidHandle = std::unique_ptr<hid_device, decltype(&hid_close)>;
using HidList = std::unique_ptr<hid_device_info, decltype(&hid_free_enumeration)>;

class HidapiDevice final : public HidDevice {
public:
    explicit HidapiDevice(hid_device *raw) : handle_(raw, &hid_close) {}
    int setNonblocking(int nonblock) override { return hid_set_nonblocking(handle_.get(), nonblock); }
    int sendFeatureReport(const unsigned char *data, size_t length) override
    {
        return hid_send_feature_report(handle_.get(), data, length);
    }
    int getFeatureReport(unsigned char *data, size_t length) override
    {
        return hid_get_feature_report(handle_.get(), data, length);
    }
    int write(const unsigned char *data, size_t length) override { return hid_write(handle_.get(), data, length); }
    int readTimeout(unsigned char *data, size_t length, int milliseconds) override
    {
        return hid_read_timeout(handle_.get(), data, length, milliseconds);
    }

private:
    HidHandle handle_;
};

class HidapiBackend final : public HidBackend {
public:
    HidapiBackend()
    {
        std::lock_guard<std::mutex> lock(globalStateMutex());
        hid_init();
    }
    ~HidapiBackend() override
    {
        std::lock_guard<std::mutex> lock(globalStateMutex());
        hid_exit();
    }

    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override
    {
        std::vector<HidDeviceInfo> result;
        std::lock_guard<std::mutex> lock(globalStateMutex());
        HidList list(hid_enumerate(vendorId, productId), &hid_free_enumeration);
        for (const hid_device_info *d = list.get(); d; d = d->next) {
            HidDeviceInfo info;
            info.path = d->path ? d->path : "";
            info.vendorId = d->vendor_id;
            info.productId = d->product_id;
            info.usagePage = d->usage_page;
            info.usage = d->usage;
            result.push_back(std::move(info));
        }
        return result;
    }

    std::unique_ptr<HidDevice> openPath(const std::string &path) override
    {
        hid_device *raw = nullptr;
        {
            std::lock_guard<std::mutex> lock(globalStateMutex());
            raw = hid_open_path(path.c_str());
        }
        if (!raw)
            return nullptr;
        return std::make_unique<HidapiDevice>(raw);
    }

    // The node is what every process opens, whoever its user: a lock on it excludes them all.
    std::string lockFile(const std::string &path) const override { return path; }

    int probeAccess(const std::string &path) const override
    {
        return ::access(path.c_str(), R_OK | W_OK) == 0 ? 0 : errno;
    }
};

} // namespace

std::unique_ptr<HidBackend> makeHidapiBackend()
{
    return std::make_unique<HidapiBackend>();
}
