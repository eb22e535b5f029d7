#pragma once
// The seam between the device link and the HID layer. It mirrors the few hidapi calls
// the link uses, so the real backend is a thin wrapper over hidapi and the simulated
// keyboard receives exactly the bytes a real keyboard would.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct HidDeviceInfo {
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
};

// One open interface. Every call returns what the matching hidapi call returns:
// a negative number on failure, otherwise the byte count (or 0).
class HidDevice {
public:
    virtual ~HidDevice() = default;
    virtual int setNonblocking(int nonblock) = 0;
    virtual int sendFeatureReport(const unsigned char *data, size_t length) = 0;
    virtual int getFeatureReport(unsigned char *data, size_t length) = 0;
    virtual int write(const unsigned char *data, size_t length) = 0;
    // milliseconds < 0 blocks until a report arrives.
    virtual int readTimeout(unsigned char *data, size_t length, int milliseconds) = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    virtual std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) = 0;
    // Null when the path cannot be opened.
    virtual std::unique_ptr<HidDevice> openPath(const std::string &path) = 0;
};

// The backend over hidapi's hidraw implementation.
std::unique_ptr<HidBackend> makeHidapiBackend();
