#include "device/hid_backend.h"

#include <hidapi/hidapi.h>

namespace {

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
    HidapiBackend() { hid_init(); }
    ~HidapiBackend() override { hid_exit(); }

    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override
    {
        std::vector<HidDeviceInfo> result;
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
        hid_device *raw = hid_open_path(path.c_str());
        if (!raw)
            return nullptr;
        return std::make_unique<HidapiDevice>(raw);
    }
};

} // namespace

std::unique_ptr<HidBackend> makeHidapiBackend()
{
    return std::make_unique<HidapiBackend>();
}
