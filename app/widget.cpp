#include "app/widget.h"

#include "app/user_event.h"
#include "device/device_table.h"
#include "device/hotplug_monitor.h"
#include "store/ap_config.h"
#include "store/paths.h"
#include "view/myqquickview.h"
#include "view/ui_controler.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QSettings>
#include <QTimer>

namespace {

QStringList productNamesOf(myQQuickView *v)
{
    if (v && v->applicationSettings())
        return readProductNames(*v->applicationSettings());
    return {};
}

} // namespace

Widget::Widget(std::unique_ptr<HidBackend> backend, QWidget *parent)
    : QWidget(parent), hid(std::move(backend))
{
    hid.owner = this;
    controller = new Ui_Controler();
    controller->setupUi(this, &hid);
    controller->view->hidLink = &hid;
    timer.setInterval(kDeviceCheckMs);
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &Widget::checkDevice);
}

Widget::~Widget()
{
    hid.stopListener();
    // Deleted here rather than deferred: after the event loop has ended a deferred
    // deletion would never run.
    delete controller;
    controller = nullptr;
}

myQQuickView *Widget::view() const
{
    return controller ? controller->view : nullptr;
}

void Widget::watchDevices(HotplugMonitor *monitor)
{
    if (!monitor)
        return;
    connect(monitor, &HotplugMonitor::devicesChanged, &timer, qOverload<>(&QTimer::start));
    connect(monitor, &HotplugMonitor::devicesChanged, this, [this] { checkPresence("hot-plug notice"); });
}

void Widget::checkPresence(const char *source)
{
    myQQuickView *v = view();
    if (!v)
        return;
    const QList<DevInfoEntry> entries = readDeviceTable(paths::deviceTable(), productNamesOf(v));
    if (entries.isEmpty())
        return;
    v->setKeyboardPresence(hid.probePresence(entries.first()), entries.first().productName, source);
}

void Widget::checkDevice()
{
    const QList<DevInfoEntry> entries = readDeviceTable(paths::deviceTable(), productNamesOf(view()));
    hid.buildDeviceList(entries);
    hid.swichCurDevice(hid.currentDevice());
    if (myQQuickView *v = view(); v && !entries.isEmpty())
        v->setKeyboardPresence(hid.commandAccessError(), entries.first().productName, "device check");
    // The keyboard's reads run in the background: one that stopped answering cannot
    // hold up the window or the event loop.
    if (myQQuickView *v = view()) {
        ++pendingSyncs;
        v->syncFWInBackground([this] {
            --pendingSyncs;
            if (pendingSyncs == 0 && sceneWaiting)
                startScene();
        });
    }
}

void Widget::startUI()
{
    controller->setBusy(1);
    // The scene reads the keyboard's current profile as it starts, so it starts once the
    // first sync has landed (at once with a keyboard that answers), and after one read's
    // time-out at the latest. The window shows meanwhile, locked.
    if (pendingSyncs == 0) {
        startScene();
        return;
    }
    sceneWaiting = true;
    QTimer::singleShot(Hid_Thread::kQueryTimeoutMs + Hid_Thread::kQueryGraceMs, this, &Widget::startScene);
}

void Widget::startScene()
{
    if (sceneStarted)
        return;
    sceneStarted = true;
    sceneWaiting = false;
    view()->initUI();
    QCoreApplication::postEvent(this, new UserEvent(UserEvent::kStartCode));
}

void Widget::customEvent(QEvent *event)
{
    const auto *user = event->type() == UserEvent::kType ? dynamic_cast<UserEvent *>(event) : nullptr;
    if (!user || user->code != UserEvent::kStartCode)
        return;
    controller->setBusy(0);
    view()->runUI();
}

void Widget::closeEvent(QCloseEvent *event)
{
    if (controller && !controller->sceneLetsClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void Widget::deviceLightingEvent(const QVariantList &ledType)
{
    // From the listener's thread: the profile write and the scene refresh run on the GUI
    // thread, in that order, like every other use of the profile.
    QMetaObject::invokeMethod(
        this,
        [this, ledType] {
            if (myQQuickView *v = view()) {
                v->storeLedTypeFromDevice(ledType);
                v->zzzBrindo();
            }
        },
        Qt::QueuedConnection);
}

void Widget::deviceWriteDone(unsigned char code, bool ok)
{
    // From the link's sender thread (or the GUI thread for a dropped command).
    QMetaObject::invokeMethod(
        this,
        [this, code, ok] {
            if (myQQuickView *v = view())
                v->keyboardWriteDone(code, ok);
        },
        Qt::QueuedConnection);
}

void Widget::deviceGone()
{
    // From the listener's thread, within half a second of the unplug.
    QMetaObject::invokeMethod(this, [this] { checkPresence("listener"); }, Qt::QueuedConnection);
}
