#pragma once
// A device link wired to one simulated keyboard and discovered, as the program does it.
#include "device/device_table.h"
#include "device/hid_thread.h"
#include "sim/sim_backend.h"
#include "store/paths.h"

#include <QtGlobal>

#include <memory>

struct SimLink {
    std::shared_ptr<SimKeyboard> kb = std::make_shared<SimKeyboard>();
    SimHidBackend *backend = nullptr; // owned by hid
    std::unique_ptr<Hid_Thread> hid;

    explicit SimLink(bool discover = true, SimDeviceOptions options = SimDeviceOptions())
    {
        auto b = std::make_unique<SimHidBackend>(kb, options);
        backend = b.get();
        hid = std::make_unique<Hid_Thread>(std::move(b));
        if (discover)
            hid->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
    }

    // Waits until a write handed to the sender thread has finished.
    bool settle(int timeoutMs = 3000) const { return hid->waitUntilIdle(timeoutMs); }
};

// Collects qDebug output while alive.
class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    QStringList lines() const;
    int count(const QString &line) const { return lines().count(line); }

private:
    QtMessageHandler previous_;
};
