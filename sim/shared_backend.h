#pragma once
// The HID seam over the shared simulated keyboard that r5sim serves: the programs of one
// user (the window, r5ctl, the switcher) started with --simulate-shared all talk to that
// one keyboard, through the same transport code as a real one, and lock it the same way.
#include "device/hid_backend.h"
#include "device/hotplug_monitor.h"

#include <QString>

#include <string>

class QFileSystemWatcher;

class SharedSimBackend final : public HidBackend {
public:
    explicit SharedSimBackend(std::string folder);

    // <runtime folder>/simulated-keyboard; empty when there is no runtime folder.
    static std::string defaultFolder();
    // Starts the server program (r5sim, found beside this program) for folder when no
    // server answers there, and waits until one does. False with *error otherwise.
    static bool ensureServer(const std::string &folder, QString *error);
    // Sends one control command to the server of folder (see r5sim --help).
    static bool control(const std::string &folder, const std::string &command, std::string *answer);

    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<HidDevice> openPath(const std::string &path) override;
    std::string lockFile(const std::string &path) const override;
    int probeAccess(const std::string &path) const override;
    bool simulated() const override { return true; }

private:
    std::string folder_;
};

// The server's plugging and unplugging, told as device changes.
class SharedSimMonitor final : public HotplugMonitor {
    Q_OBJECT
public:
    explicit SharedSimMonitor(const std::string &folder, QObject *parent = nullptr);
    bool isActive() const override { return watcher_ != nullptr; }

private:
    void check();

    QString statePath_;
    QByteArray lastState_;
    QFileSystemWatcher *watcher_ = nullptr;
};
