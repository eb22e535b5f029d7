#pragma once
// Tells when HID devices come or go. The owner restarts its device-check timer on each
// notice, so a burst of notices leads to one discovery.
#include <QObject>

#include <memory>

class HotplugMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // False when the monitor cannot deliver notices (then only start-up discovery runs).
    virtual bool isActive() const = 0;
signals:
    void devicesChanged();
};

// Listens to the kernel's hidraw add/remove events through libudev.
std::unique_ptr<HotplugMonitor> makeUdevHotplugMonitor(QObject *parent = nullptr);

// Delivers only what a caller injects; for tests and machines without udev.
class ManualHotplugMonitor final : public HotplugMonitor {
    Q_OBJECT
public:
    using HotplugMonitor::HotplugMonitor;
    bool isActive() const override { return true; }
    void inject() { emit devicesChanged(); }
};
