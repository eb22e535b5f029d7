// One transfer at a time, in call order; failures release the link; a keyboard that
// never answers cannot freeze the caller.
#include "sim_link.h"

#include <QtTest>

using Kind = SimKeyboard::ReportKind;

class TestTransport : public QObject {
    Q_OBJECT
private slots:
    void writesReachKeyboardInCallOrder();
    void keyMatrixWriteIsPacedAfterEachOutputReport();
    void unplugBetweenCommandsFailsAtOnceWithoutIo();
    void unplugDuringCommandReleasesLink();
    void silentKeyboardFailsTheQueryAfterTimeout();
    void noEventRunsWhileACommandWaitsForTheLink();
    void busyLinkIsWaitedFor255RoundsOf8Ms();
    void dataPhaseReadsEndWithinTheQueryTimeOut();
};

void TestTransport::writesReachKeyboardInCallOrder()
{
    SimLink link;
    std::array<uchar, 128> a{}, b{};
    a.fill(0xA1);
    b.fill(0xB2);
    link.hid->hid_0CH_SetKeyMatrix_1(a.data());
    link.hid->hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
    link.hid->hid_0DH_SetKeyMatrix_2(b.data());
    QVERIFY(link.settle());

    QStringList sequence;
    for (const auto &r : link.kb->reports()) {
        if (r.kind == Kind::SetFeature)
            sequence << QString::number(r.bytes[1], 16);
        else if (r.kind == Kind::Output)
            sequence << QStringLiteral("out") + QString::number(r.bytes[1], 16);
    }
    QCOMPARE(sequence, (QStringList{"c", "outa1", "outa1", "8", "d", "outb2", "outb2"}));
}

void TestTransport::keyMatrixWriteIsPacedAfterEachOutputReport()
{
    SimLink link;
    std::array<uchar, 128> a{};
    link.hid->hid_0CH_SetKeyMatrix_1(a.data());
    link.hid->hid_0DH_SetKeyMatrix_2(a.data());
    QVERIFY(link.settle());
    std::vector<std::chrono::steady_clock::time_point> outputs;
    for (const auto &r : link.kb->reports())
        if (r.kind == Kind::Output)
            outputs.push_back(r.at);
    QCOMPARE(outputs.size(), size_t(4));
    // The keyboard needs the pause after each report; sleeping never runs short.
    for (size_t i = 1; i < outputs.size(); ++i)
        QVERIFY(outputs[i] - outputs[i - 1] >= std::chrono::milliseconds(8));
}

void TestTransport::unplugBetweenCommandsFailsAtOnceWithoutIo()
{
    SimLink link;
    link.hid->hid_08H_SetLEDType(1, 1, 1, 1, 1, 1, 1);
    QVERIFY(link.settle());
    link.kb->unplug();
    link.kb->clearReports();
    const int opensBefore = link.backend->openCount();

    link.hid->hid_08H_SetLEDType(2, 2, 2, 2, 2, 2, 2);
    QVERIFY(link.settle());
    QVERIFY(link.hid->isIdle());
    QVERIFY(link.hid->deviceList().at(0).commandPath.isEmpty());
    QCOMPARE(link.backend->openCount(), opensBefore + 1); // the one failed open

    // Later commands do not even try until the next discovery.
    uchar profile = 3;
    QVERIFY(!link.hid->readCurrentProfile(profile));
    QCOMPARE(profile, uchar(3));
    QCOMPARE(link.hid->lastError(), TransferError::NoDevice);
    QCOMPARE(link.backend->openCount(), opensBefore + 1);
    QVERIFY(link.kb->reports().empty());

    // Re-plugged and rediscovered, the link works again.
    link.kb->plug();
    link.hid->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
    link.kb->setCurrentProfile(4);
    link.hid->hid_A1H_GetCurrentProfile(profile);
    QCOMPARE(profile, uchar(4));
}

void TestTransport::unplugDuringCommandReleasesLink()
{
    SimLink link;
    link.kb->setWriteDelay(std::chrono::milliseconds(150));
    std::array<uchar, 128> a{};
    link.hid->hid_0CH_SetKeyMatrix_1(a.data());
    QVERIFY(link.kb->waitForReports(Kind::SetFeature, 1, std::chrono::seconds(2)));
    link.kb->unplug();
    QVERIFY(link.settle());
    QVERIFY(link.hid->isIdle());
    // At most the report that was in flight arrived.
    size_t outputs = 0;
    for (const auto &r : link.kb->reports())
        outputs += r.kind == Kind::Output;
    QVERIFY(outputs <= 1);

    link.kb->clearReports();
    link.hid->hid_0DH_SetKeyMatrix_2(a.data());
    QVERIFY(link.settle());
    QVERIFY(link.kb->reports().empty());
}

void TestTransport::silentKeyboardFailsTheQueryAfterTimeout()
{
    SimLink link;
    link.kb->setSilent(true);
    std::array<uchar, 128> half;
    half.fill(0x5A);
    QElapsedTimer clock;
    clock.start();
    link.hid->hid_8CH_GetKeyMatrix_1(half.data());
    const qint64 blocked = clock.elapsed();
    // Generous bound: this checks that the query gives up, not how fast.
    QVERIFY2(blocked < 1000 + 2000, qPrintable(QString::number(blocked)));
    QVERIFY(link.hid->isIdle());
    QVERIFY(std::all_of(half.begin(), half.end(), [](uchar c) { return c == 0x5A; }));

    std::array<uchar, 64> colours{};
    QVERIFY(!link.hid->hid_B0H_GetSevenColor(colours.data()));

    // Speaking again, the keyboard answers the next query.
    link.kb->setSilent(false);
    QVERIFY(link.hid->hid_B0H_GetSevenColor(colours.data()));
    QCOMPARE(colours[0], uchar(63));
}

void TestTransport::noEventRunsWhileACommandWaitsForTheLink()
{
    // A command waiting for the one before it runs no event loop of its own: nothing the
    // caller's events do (a click, a timer) can come in between and call the link again.
    SimLink link;
    link.kb->setWriteDelay(std::chrono::milliseconds(100));
    std::array<uchar, 128> a{};
    link.hid->hid_0CH_SetKeyMatrix_1(a.data());
    bool ran = false;
    QTimer::singleShot(20, this, [&] { ran = true; });
    link.hid->hid_08H_SetLEDType(1, 1, 1, 1, 1, 1, 1); // waits for the key-matrix write
    QVERIFY(!ran);
    QVERIFY(link.settle());
    QCOMPARE(link.kb->profile(0).ledType[0], uint8_t(1));
}

void TestTransport::busyLinkIsWaitedFor255RoundsOf8Ms()
{
    SimLink link;
    std::vector<int> sleeps;
    link.hid->setIdleSleeper([&](int ms) { sleeps.push_back(ms); });
    link.kb->holdWrites(true);
    std::array<uchar, 128> a{};
    link.hid->hid_0CH_SetKeyMatrix_1(a.data()); // claimed at once: no sleep
    QVERIFY(sleeps.empty());
    DebugCapture debug;
    link.hid->hid_0DH_SetKeyMatrix_2(a.data());
    QCOMPARE(debug.lines(), QStringList{QStringLiteral("cmd Failed 0D")});
    QCOMPARE(sleeps, std::vector<int>(255, 8));
    link.kb->holdWrites(false);
    QVERIFY(link.settle());
}

void TestTransport::dataPhaseReadsEndWithinTheQueryTimeOut()
{
    SimLink link;
    std::array<uchar, 128> half{};
    link.hid->hid_8CH_GetKeyMatrix_1(half.data());
    const SimKeyboard::ReadRequest read = link.kb->lastRead(SimKeyboard::Interface::Command);
    QCOMPARE(read.count, 2);
    QCOMPARE(read.length, size_t(65));
    // What is left of the read's 1000 ms when the report is asked for; never a wait
    // without end.
    QVERIFY2(read.timeoutMs > 0 && read.timeoutMs <= 1000, qPrintable(QString::number(read.timeoutMs)));
}

QTEST_GUILESS_MAIN(TestTransport)
#include "tst_transport.moc"
