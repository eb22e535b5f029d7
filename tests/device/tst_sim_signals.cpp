// Driving the demo's simulated keyboard with signals.
#include "sim/sim_signals.h"
#include "sim/sim_keyboard.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

class TestSimSignals : public QObject {
    Q_OBJECT
private slots:
    void usr1TogglesPlugAndTellsOfTheChange();
    void usr2ReportsALightingChange();
};

void TestSimSignals::usr1TogglesPlugAndTellsOfTheChange()
{
    auto kb = std::make_shared<SimKeyboard>();
    SimSignals control(kb);
    QVERIFY(control.isActive());
    QSignalSpy changes(&control, &HotplugMonitor::devicesChanged);
    std::raise(SIGUSR1);
    QTRY_COMPARE(changes.count(), 1);
    QVERIFY(!kb->isPlugged());
    std::raise(SIGUSR1);
    QTRY_COMPARE(changes.count(), 2);
    QVERIFY(kb->isPlugged());
}

void TestSimSignals::usr2ReportsALightingChange()
{
    auto kb = std::make_shared<SimKeyboard>();
    SimSignals control(kb);
    std::raise(SIGUSR2);
    QTRY_COMPARE(kb->profile(0).ledType[0], uint8_t(1));
    unsigned char report[12] = {};
    QCOMPARE(kb->onRead(kb->generation(), SimKeyboard::Interface::Event, report, sizeof report, 0), 12);
    QCOMPARE(report[4], uchar(1));
}

QTEST_GUILESS_MAIN(TestSimSignals)
#include "tst_sim_signals.moc"
