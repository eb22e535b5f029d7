#pragma once
// A device link wired to one simulated keyboard and discovered, as the program does it.
#include "device/device_table.h"
#include "device/hid_thread.h"
#include "sim/sim_backend.h"
#include "store/paths.h"

#include <QCoreApplication>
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

    // Waits until the work handed to the link's threads has finished (what the window
    // posts, then the writes it handed on to the sender thread), then runs its completions.
    bool settle(int timeoutMs = 3000) const
    {
        hid->drainDetached();
        const bool idle = hid->waitUntilIdle(timeoutMs);
        QCoreApplication::sendPostedEvents();
        return idle;
    }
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
