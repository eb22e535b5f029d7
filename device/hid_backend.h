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
    // The file every program that talks to this keyboard locks for the whole of a transfer
    // on the interface at path (the hidraw node itself): a feature-report read answers the
    // last request from anyone, so transfers of two programs must never interleave. Empty
    // when no other program can reach the keyboard.
    virtual std::string lockFile(const std::string &path) const
    {
        (void)path;
        return {};
    }
    // 0 when the interface at path may be opened by this user, else the errno an open
    // gives (EACCES: present, but no access rights; ENOENT: gone).
    virtual int probeAccess(const std::string &path) const
    {
        (void)path;
        return 0;
    }
    // A simulated keyboard, not one on USB: the window says so wherever it shows the keyboard.
    virtual bool simulated() const { return false; }
};

// The backend over hidapi's hidraw implementation.
std::unique_ptr<HidBackend> makeHidapiBackend();
