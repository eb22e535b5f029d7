#pragma once
// The HID seam over simulated keyboards: enumerates each plugged keyboard's command and
// event interfaces with the real usage pages, and opens them by path.
#include "device/hid_backend.h"
#include "sim/sim_keyboard.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Which interfaces a simulated keyboard exposes, and under which ids.
struct SimDeviceOptions {
    bool commandInterface = true;
    bool eventInterface = true;
    uint16_t vendorId = 0x04d9;
    uint16_t productId = 0xa1cd;
    // The file the links lock for each transfer; empty: none (one link, one process).
    std::string lockFile;
};

class SimHidBackend final : public HidBackend {
public:
    using Options = SimDeviceOptions;

    SimHidBackend() = default;
    explicit SimHidBackend(std::shared_ptr<SimKeyboard> keyboard, Options options = Options());

    // Adds another keyboard; paths are "sim:<n>:cmd" and "sim:<n>:evt".
    void addKeyboard(std::shared_ptr<SimKeyboard> keyboard, Options options = Options());

    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<HidDevice> openPath(const std::string &path) override;
    std::string lockFile(const std::string &path) const override;
    int probeAccess(const std::string &path) const override;
    bool simulated() const override { return true; }

    int openCount() const;
    int enumerateCount() const; // discoveries that asked for devices

private:
    struct Entry;
    // The entry a path names, or null.
    const Entry *entryFor(const std::string &path, std::string *kind) const;

    struct Entry {
        std::shared_ptr<SimKeyboard> keyboard;
        Options options;
    };
    mutable std::mutex m_;
    std::vector<Entry> keyboards_;
    int opens_ = 0;
    int enumerations_ = 0;
};
