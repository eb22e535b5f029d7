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
    void passedOnToAnotherProgramsKeyboard_data();
    void passedOnToAnotherProgramsKeyboard();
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

void TestSimSignals::passedOnToAnotherProgramsKeyboard_data()
{
    QTest::addColumn<int>("sig");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("deviceChanges");
    QTest::newRow("USR1 unplugs or plugs in") << int(SIGUSR1) << "toggle" << 1;
    QTest::newRow("USR2 reports lighting") << int(SIGUSR2) << "lighting 1" << 0;
    QTest::newRow("HUP dumps") << int(SIGHUP) << "dump /tmp/where it goes.txt" << 0;
}

// The keyboard is another program's (r5sim's): each signal becomes its control command.
void TestSimSignals::passedOnToAnotherProgramsKeyboard()
{
    QFETCH(int, sig);
    QFETCH(QString, command);
    QFETCH(int, deviceChanges);
    qputenv("R5_SIM_DUMP", "/tmp/where it goes.txt");
    QStringList sent;
    SimSignals control([&sent](const std::string &c) {
        sent << QString::fromStdString(c);
        return true;
    });
    qunsetenv("R5_SIM_DUMP");
    QSignalSpy changes(&control, &HotplugMonitor::devicesChanged);
    std::raise(sig);
    QTRY_COMPARE(sent, QStringList{command});
    QCOMPARE(changes.count(), deviceChanges);
}

QTEST_GUILESS_MAIN(TestSimSignals)
#include "tst_sim_signals.moc"
