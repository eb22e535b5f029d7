#pragma once
// The top-level window: device-check timer, device link and the controller that hosts
// the scene.
#include "device/device_owner.h"
#include "device/hid_thread.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class Ui_Controler;
class myQQuickView;
class HotplugMonitor;

class Widget : public QWidget, public DeviceOwner {
    Q_OBJECT
public:
    // backend: where the keyboard is reached (hidapi when null).
    explicit Widget(std::unique_ptr<HidBackend> backend = nullptr, QWidget *parent = nullptr);
    ~Widget() override;

    // Device-change notices restart the timer, so a burst gives one discovery.
    void watchDevices(HotplugMonitor *monitor);
    void startUI();

    myQQuickView *view() const;
    Ui_Controler *controlerObject() const { return controller; }
    Hid_Thread &link() { return hid; }
    QTimer &deviceTimer() { return timer; }

    static constexpr int kDeviceCheckMs = 2048;

    void deviceLightingEvent(const QVariantList &ledType) override;
    void deviceWriteDone(unsigned char code, bool ok) override;
    void deviceGone() override;

    // Whether the keyboard is there right now, for the status display: a cheap check,
    // run at once on every hot-plug notice and when the listener finds the keyboard gone,
    // ahead of the full discovery (checkDevice) that follows the notices' debounce.
    void checkPresence(const char *source);

public slots:
    void checkDevice();

protected:
    void customEvent(QEvent *event) override;
    // Edits or settings not applied: the scene asks first (see Ui_Controler::sceneLetsClose).
    void closeEvent(QCloseEvent *event) override;

private:
    void startScene();

    int pendingSyncs = 0;     // device syncs whose reads have not ended yet
    bool sceneWaiting = false; // startUI ran while a sync was pending
    bool sceneStarted = false;
    QTimer timer;
    Ui_Controler *controller = nullptr;
    Hid_Thread hid;
};
