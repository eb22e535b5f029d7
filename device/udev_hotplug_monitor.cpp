#include "device/hotplug_monitor.h"

#include <QDebug>
#include <QSocketNotifier>

#include <libudev.h>

namespace {

using UdevHandle = std::unique_ptr<udev, decltype(&udev_unref)>;
using MonitorHandle = std::unique_ptr<udev_monitor, decltype(&udev_monitor_unref)>;
using UdevDevice = std::unique_ptr<udev_device, decltype(&udev_device_unref)>;

class UdevHotplugMonitor final : public HotplugMonitor {
public:
    explicit UdevHotplugMonitor(QObject *parent) : HotplugMonitor(parent)
    {
        if (!udev_)
            return;
        monitor_.reset(udev_monitor_new_from_netlink(udev_.get(), "udev"));
        if (!monitor_ || udev_monitor_filter_add_match_subsystem_devtype(monitor_.get(), "hidraw", nullptr) < 0
            || udev_monitor_enable_receiving(monitor_.get()) < 0) {
            monitor_.reset();
            return;
        }
        const int fd = udev_monitor_get_fd(monitor_.get());
        if (fd < 0) {
            monitor_.reset();
            return;
        }
        notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &UdevHotplugMonitor::drain);
    }

    bool isActive() const override { return monitor_ != nullptr; }

private:
    void drain()
    {
        bool any = false;
        while (UdevDevice dev{udev_monitor_receive_device(monitor_.get()), &udev_device_unref})
            any = true;
        if (any)
            emit devicesChanged();
    }

    UdevHandle udev_{udev_new(), &udev_unref};
    MonitorHandle monitor_{nullptr, &udev_monitor_unref};
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace

std::unique_ptr<HotplugMonitor> makeUdevHotplugMonitor(QObject *parent)
{
    return std::make_unique<UdevHotplugMonitor>(parent);
}
