// The shell: start-up order into the scene, device-change bursts, the keyboard arriving
// after start, lighting events reaching profile and scene, tear-down.
#include "app/user_event.h"
#include "app/widget.h"
#include "device/hotplug_monitor.h"
#include "sim/sim_backend.h"
#include "view/myqquickview.h"
#include "view/ui_controler.h"

#include <QQuickItem>
#include <QSettings>
#include "tests/support/recording_scene.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {


void useRecordingScene(Widget &w)
{
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("recording.qml"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(testsupport::recordingScene());
    out.close();
    w.view()->setSource(QUrl::fromLocalFile(file));
    QVERIFY(w.view()->rootObject());
}

QStringList sceneCalls(Widget &w)
{
    return testsupport::recordedCalls(w.view()->rootObject());
}

QStringList callNames(const QStringList &calls)
{
    QStringList names;
    for (const QString &c : calls)
        names << c.section(QLatin1Char('('), 0, 0);
    return names;
}

// A working folder with the settings the view needs: two profiles.
struct Install {
    QTemporaryDir dir;
    Install()
    {
        QDir(dir.path()).mkpath(QStringLiteral("modules/setting"));
        QSettings hw(dir.filePath(QStringLiteral("modules/setting/HWDef.bin")), QSettings::IniFormat);
        hw.setValue(QStringLiteral("common/maxProfile"), 3);
        hw.sync();
        QDir::setCurrent(dir.path());
    }
};

} // namespace

class TestWidget : public QObject {
    Q_OBJECT
private slots:
    void startupOrder();
    void otherCustomEventsChangeNothing();
    void deviceChangeBurstGivesOneDiscovery();
    void keyboardPluggedInAfterStart();
    void lightingEventReachesProfileThenScene();
    void tearDownWhileListening();
};

void TestWidget::startupOrder()
{
    Install install;
    auto kb = std::make_shared<SimKeyboard>();
    kb->setCurrentProfile(2);
    Widget w(std::make_unique<SimHidBackend>(kb));
    QCOMPARE(w.windowTitle(), QString()); // no settings file: no title
    QVERIFY(w.view()->rootObject());
    useRecordingScene(w);
    QVERIFY(sceneCalls(w).isEmpty());

    w.checkDevice();
    // The first check ran syncFW; its reads land from the background.
    QTRY_COMPARE(w.view()->currentProfileIndex(), uchar(2));
    QVERIFY(w.link().isListening());

    w.showNormal();
    w.startUI();
    // The lock goes on at once, before the loop runs.
    QCOMPARE(sceneCalls(w), QStringList{QStringLiteral("setProtectUI(1)")});
    QTRY_VERIFY(sceneCalls(w).contains(QStringLiteral("run()")));
    QCOMPARE(callNames(sceneCalls(w)),
             (QStringList{"setProtectUI", "initUI", "setProtectUI", "run"}));
    QCOMPARE(sceneCalls(w).at(2), QStringLiteral("setProtectUI(0)"));
}

void TestWidget::otherCustomEventsChangeNothing()
{
    Install install;
    Widget w(std::make_unique<SimHidBackend>(std::make_shared<SimKeyboard>()));
    useRecordingScene(w);
    QCoreApplication::postEvent(&w, new UserEvent(2176));
    QCoreApplication::postEvent(&w, new QEvent(QEvent::Type(1000)));
    QCoreApplication::postEvent(&w, new QEvent(QEvent::Type(1001)));
    QCoreApplication::processEvents();
    QTest::qWait(50);
    QVERIFY(sceneCalls(w).isEmpty());
    QCoreApplication::postEvent(&w, new UserEvent(UserEvent::kStartCode));
    QTRY_COMPARE(callNames(sceneCalls(w)), (QStringList{"setProtectUI", "run"}));
}

void TestWidget::deviceChangeBurstGivesOneDiscovery()
{
    Install install;
    auto backend = std::make_unique<SimHidBackend>(std::make_shared<SimKeyboard>());
    SimHidBackend *sim = backend.get();
    Widget w(std::move(backend));
    ManualHotplugMonitor monitor;
    w.watchDevices(&monitor);

    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 3; ++i) {
        monitor.inject();
        QTest::qWait(300);
    }
    const qint64 lastNotice = clock.elapsed() - 300;
    // Each notice only looks whether the keyboard is there (one enumeration, for the
    // status display); the device list stays as it was.
    const int presenceChecks = sim->enumerateCount();
    QCOMPARE(presenceChecks, 3);
    QVERIFY(w.link().deviceList().isEmpty());
    // No discovery before 2048 ms after the last notice (timers never fire early) ...
    QCOMPARE(w.deviceTimer().interval(), 2048);
    QVERIFY(w.deviceTimer().isSingleShot());
    while (clock.elapsed() < lastNotice + 2048 - 100) {
        QCOMPARE(sim->enumerateCount(), presenceChecks);
        QTest::qWait(50);
    }
    // ... then exactly one discovery.
    QTRY_COMPARE_WITH_TIMEOUT(sim->enumerateCount(), presenceChecks + 1, 5000);
    QTest::qWait(500);
    QCOMPARE(sim->enumerateCount(), presenceChecks + 1);
    QVERIFY(!w.link().deviceList().isEmpty());
}

void TestWidget::keyboardPluggedInAfterStart()
{
    Install install;
    auto kb = std::make_shared<SimKeyboard>();
    kb->unplug();
    kb->setCurrentProfile(1);
    Widget w(std::make_unique<SimHidBackend>(kb));
    ManualHotplugMonitor monitor;
    w.watchDevices(&monitor);
    w.checkDevice();
    QVERIFY(w.link().deviceList().at(0).commandPath.isEmpty());
    QCOMPARE(w.view()->currentProfileIndex(), uchar(0));

    kb->plug();
    monitor.inject();
    QTRY_VERIFY_WITH_TIMEOUT(!w.link().deviceList().at(0).commandPath.isEmpty(), 6000);
    QVERIFY(w.link().isListening());
    QTRY_COMPARE(w.view()->currentProfileIndex(), uchar(1));
}

void TestWidget::lightingEventReachesProfileThenScene()
{
    Install install;
    auto kb = std::make_shared<SimKeyboard>();
    Widget w(std::make_unique<SimHidBackend>(kb));
    useRecordingScene(w);
    w.checkDevice();
    QCOMPARE(w.view()->currentProfileIndex(), uchar(0));

    kb->emitLightingEvent({0x0A, 50, 4, 1, 5, 0x33, 0x19});
    QTRY_VERIFY(sceneCalls(w).contains(QStringLiteral("zzzBrindo()")));
    // By the time the scene refreshes, the profile holds the new record.
    const QVariantList stored = w.view()->ui_88H_GetLEDType();
    QCOMPARE(stored, (QVariantList{10, 50, 4, 1, 5, 0x33, 0x19}));
}

void TestWidget::tearDownWhileListening()
{
    Install install;
    auto kb = std::make_shared<SimKeyboard>();
    QElapsedTimer clock;
    {
        Widget w(std::make_unique<SimHidBackend>(kb));
        w.checkDevice();
        QVERIFY(w.link().isListening());
        clock.start();
    }
    // The listener ends within one read time-out.
    QVERIFY(clock.elapsed() < 500 + 1000);
}

QTEST_MAIN(TestWidget)
#include "tst_widget.moc"
