// Finding the keyboard's two interfaces among the HID devices.
#include "sim_link.h"

#include <QtTest>

class TestDiscovery : public QObject {
    Q_OBJECT
private slots:
    void findsBothInterfaces();
    void commandInterfaceAloneCountsAsAbsent();
    void eventInterfaceAloneCountsAsAbsent();
    void twoKeyboardsLastWins();
    void otherProductIsIgnored();
    void emptyTableGivesNoDevices();
    void indexBeyondListDoesNothing();
    void rediscoveryAfterReplugRestoresPaths();
};

void TestDiscovery::findsBothInterfaces()
{
    SimLink link;
    const auto devices = link.hid->deviceList();
    QCOMPARE(devices.size(), 1);
    QCOMPARE(devices[0].index, 0);
    QCOMPARE(devices[0].commandPath, QStringLiteral("sim:0:cmd"));
    QCOMPARE(devices[0].eventPath, QStringLiteral("sim:0:evt"));
    QCOMPARE(devices[0].reportLength, 64);
}

void TestDiscovery::commandInterfaceAloneCountsAsAbsent()
{
    SimDeviceOptions options;
    options.eventInterface = false;
    SimLink link(true, options);
    const auto devices = link.hid->deviceList();
    QCOMPARE(devices.size(), 1);
    QVERIFY(devices[0].commandPath.isEmpty());
    QVERIFY(devices[0].eventPath.isEmpty());
    uchar profile = 9;
    QVERIFY(!link.hid->readCurrentProfile(profile));
    QCOMPARE(profile, uchar(9));
    QVERIFY(link.kb->reports().empty());
}

void TestDiscovery::eventInterfaceAloneCountsAsAbsent()
{
    SimDeviceOptions options;
    options.commandInterface = false;
    SimLink link(true, options);
    QVERIFY(link.hid->deviceList().at(0).eventPath.isEmpty());
}

void TestDiscovery::twoKeyboardsLastWins()
{
    SimLink link(false);
    auto second = std::make_shared<SimKeyboard>();
    second->setCurrentProfile(7);
    link.backend->addKeyboard(second);
    link.hid->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
    QCOMPARE(link.hid->deviceList().at(0).commandPath, QStringLiteral("sim:1:cmd"));
    QCOMPARE(link.hid->deviceList().at(0).eventPath, QStringLiteral("sim:1:evt"));
    uchar profile = 0;
    link.hid->hid_A1H_GetCurrentProfile(profile);
    QCOMPARE(profile, uchar(7));
}

void TestDiscovery::otherProductIsIgnored()
{
    SimDeviceOptions options;
    options.productId = 0xa1ce;
    SimLink link(true, options);
    QVERIFY(link.hid->deviceList().at(0).commandPath.isEmpty());
}

void TestDiscovery::emptyTableGivesNoDevices()
{
    SimLink link;
    link.hid->buildDeviceList({});
    QVERIFY(link.hid->deviceList().isEmpty());
    // Without a link every command fails at once and silently.
    DebugCapture debug;
    uchar b1 = 1, b2 = 2, b3 = 3;
    link.hid->hid_82H_GetKeyboardoption(b1, b2, b3);
    QCOMPARE(b1, uchar(1));
    link.hid->hid_08H_SetLEDType(1, 1, 1, 1, 1, 1, 1);
    QVERIFY(link.settle());
    QVERIFY(debug.lines().isEmpty());
    QVERIFY(link.kb->reports().empty());
}

void TestDiscovery::indexBeyondListDoesNothing()
{
    SimLink link;
    QVERIFY(link.hid->openCommandInterface(1) == nullptr);
    QVERIFY(link.hid->openEventInterface(99) == nullptr);
    link.hid->swichCurDevice(5);
    uchar profile = 4;
    QVERIFY(!link.hid->readCurrentProfile(profile));
    QCOMPARE(profile, uchar(4));
    QVERIFY(link.kb->reports().empty());
    link.hid->stopListener();
}

void TestDiscovery::rediscoveryAfterReplugRestoresPaths()
{
    SimLink link;
    link.kb->unplug();
    QVERIFY(link.hid->openCommandInterface(0) == nullptr);
    QVERIFY(link.hid->deviceList().at(0).commandPath.isEmpty());
    link.hid->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
    QVERIFY(link.hid->deviceList().at(0).commandPath.isEmpty()); // still unplugged
    link.kb->plug();
    link.hid->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
    QCOMPARE(link.hid->deviceList().at(0).commandPath, QStringLiteral("sim:0:cmd"));
}

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
