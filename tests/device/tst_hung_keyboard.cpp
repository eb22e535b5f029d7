// A keyboard whose control transfers hang: a read gives its caller the failure result
// at the time-out instead of waiting for the kernel, the stuck transfer keeps the link
// until it ends, and commands in between are dropped as usual.
#include "sim_link.h"

#include <QtTest>

#include <memory>
#include <thread>

using namespace std::chrono_literals;

class TestHungKeyboard : public QObject {
    Q_OBJECT
private slots:
    void readGivesTheFailureResult_data();
    void readGivesTheFailureResult();
    void commandsWhileStuckAreDroppedThenTheLinkRecovers();
    void hangShorterThanTheTimeOutIsAPlainFailure();
    void unplugEndsAStuckTransfer();
    void detachedWorkRunsOffTheCallersThread();
    void detachedResultIsDroppedWhenItsContextOrTheLinkHasGone_data();
    void detachedResultIsDroppedWhenItsContextOrTheLinkHasGone();
    void detachedResultsComeInTheOrderPosted();
};

void TestHungKeyboard::readGivesTheFailureResult_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("80 keeps version and mode") << 0x80;
    QTest::newRow("88 keeps the values, false") << 0x88;
    QTest::newRow("A1 keeps the profile") << 0xA1;
    QTest::newRow("B0 hands the caller's bytes back, false") << 0xB0;
}

void TestHungKeyboard::readGivesTheFailureResult()
{
    QFETCH(int, code);
    SimLink link;
    link.kb->setCurrentProfile(4);
    link.kb->setFeatureHang(SimKeyboard::kHangUntilReleased);
    Hid_Thread &hid = *link.hid;
    DebugCapture debug;

    switch (code) {
    case 0x80: {
        ushort version = 0x0304;
        uchar mode = 2;
        hid.hid_80H_GetFWVersion(version, mode);
        QCOMPARE(version, ushort(0x0304));
        QCOMPARE(mode, uchar(2));
        break;
    }
    case 0x88: {
        std::array<uchar, 7> led{1, 2, 3, 4, 5, 6, 7};
        QVERIFY(!hid.hid_88H_GetLEDType(led[0], led[1], led[2], led[3], led[4], led[5], led[6]));
        QCOMPARE(led, (std::array<uchar, 7>{1, 2, 3, 4, 5, 6, 7}));
        break;
    }
    case 0xA1: {
        uchar profile = 7;
        QVERIFY(!hid.readCurrentProfile(profile));
        QCOMPARE(profile, uchar(7));
        QCOMPARE(hid.lastError(), TransferError::NoAnswer);
        break;
    }
    case 0xB0: {
        std::array<uchar, 64> colours;
        colours.fill(0x2B);
        QVERIFY(!hid.hid_B0H_GetSevenColor(colours.data()));
        QVERIFY(std::all_of(colours.begin(), colours.end(), [](uchar c) { return c == 0x2B; }));
        break;
    }
    }
    // The caller is back while the transfer is still stuck in the keyboard.
    QCOMPARE(link.kb->hungTransfers(), 1);
    QCOMPARE(debug.lines(), QStringList{QStringLiteral("cmd Failed")});
    QVERIFY(!hid.isIdle());

    link.kb->setFeatureHang(0ms);
    QVERIFY(link.settle());
    QCOMPARE(link.kb->hungTransfers(), 0);
}

void TestHungKeyboard::commandsWhileStuckAreDroppedThenTheLinkRecovers()
{
    SimLink link;
    Hid_Thread &hid = *link.hid;
    int sleeps = 0;
    hid.setIdleSleeper([&](int) { ++sleeps; }); // drop at once instead of after 2 s
    link.kb->setCurrentProfile(2);
    link.kb->setFeatureHang(SimKeyboard::kHangUntilReleased);
    uchar profile = 9;
    QVERIFY(!hid.readCurrentProfile(profile));
    QCOMPARE(profile, uchar(9));

    DebugCapture debug;
    hid.hid_08H_SetLEDType(1, 1, 1, 1, 1, 1, 1);
    profile = 9;
    hid.hid_A1H_GetCurrentProfile(profile);
    QCOMPARE(profile, uchar(9)); // dropped, not failed: left alone
    QCOMPARE(debug.lines(), (QStringList{"cmd Failed 08", "cmd Failed"}));
    QCOMPARE(sleeps, 2 * 255);
    QCOMPARE(link.kb->hungTransfers(), 1); // only the first transfer ever reached it

    // The keyboard's transfer fails at last: the link is released and works again.
    link.kb->setFeatureHang(0ms);
    QVERIFY(link.settle());
    hid.hid_A1H_GetCurrentProfile(profile);
    QCOMPARE(profile, uchar(2));
    hid.hid_08H_SetLEDType(3, 3, 3, 3, 3, 3, 3);
    QVERIFY(link.settle());
    QCOMPARE(link.kb->profile(2).ledType[0], uint8_t(3));
}

void TestHungKeyboard::hangShorterThanTheTimeOutIsAPlainFailure()
{
    SimLink link;
    link.kb->setCurrentProfile(2);
    link.kb->setFeatureHang(100ms);
    DebugCapture debug;
    uchar profile = 7;
    // The transfer failed within the time-out: a failed query, silent as ever.
    QVERIFY(!link.hid->readCurrentProfile(profile));
    QCOMPARE(profile, uchar(7));
    QCOMPARE(link.hid->lastError(), TransferError::Failed);
    QVERIFY(debug.lines().isEmpty());
    QVERIFY(link.hid->isIdle());
    QVERIFY(link.kb->reports().empty());
}

void TestHungKeyboard::unplugEndsAStuckTransfer()
{
    SimLink link;
    link.kb->setFeatureHang(SimKeyboard::kHangUntilReleased);
    link.hid->hid_13H_SetRecoveryData();
    QVERIFY(link.kb->waitForHungTransfers(1, 5s));
    link.kb->unplug();
    QVERIFY(link.settle());
    QCOMPARE(link.kb->recoveryCount(), 0);
}

void TestHungKeyboard::detachedWorkRunsOffTheCallersThread()
{
    SimLink link;
    link.kb->setCurrentProfile(5);
    link.kb->setFeatureHang(SimKeyboard::kHangUntilReleased);
    QObject context;
    std::mutex m;
    std::thread::id workThread;
    uchar profile = 9;
    bool done = false;
    std::thread::id doneThread;
    link.hid->runDetached(
        [&] {
            uchar p = 9;
            link.hid->hid_A1H_GetCurrentProfile(p);
            std::lock_guard<std::mutex> lock(m);
            workThread = std::this_thread::get_id();
            profile = p;
        },
        &context,
        [&] {
            done = true;
            doneThread = std::this_thread::get_id();
        });
    // Back at once, with the keyboard's transfer stuck in the background.
    QVERIFY(link.kb->waitForHungTransfers(1, 5s));
    QVERIFY(!done);
    link.kb->setFeatureHang(0ms);
    QTRY_VERIFY(done);
    QCOMPARE(doneThread, std::this_thread::get_id());
    std::lock_guard<std::mutex> lock(m);
    QVERIFY(workThread != std::this_thread::get_id());
    QCOMPARE(profile, uchar(9)); // the transfer failed: the profile stays as it was
}

void TestHungKeyboard::detachedResultIsDroppedWhenItsContextOrTheLinkHasGone_data()
{
    QTest::addColumn<bool>("linkGoes");
    QTest::newRow("the context has gone") << false;
    QTest::newRow("the link has gone") << true;
}

void TestHungKeyboard::detachedResultIsDroppedWhenItsContextOrTheLinkHasGone()
{
    QFETCH(bool, linkGoes);
    auto link = std::make_unique<SimLink>();
    auto context = std::make_unique<QObject>();
    bool done = false;
    link->hid->runDetached([] {}, context.get(), [&] { done = true; });
    link->hid->drainDetached();
    if (linkGoes)
        link.reset();
    else
        context.reset();
    QCoreApplication::processEvents();
    QTest::qWait(20);
    QVERIFY(!done);
}

void TestHungKeyboard::detachedResultsComeInTheOrderPosted()
{
    SimLink link;
    QObject context;
    QList<int> order;
    // Some finish while earlier results still wait for the GUI thread, some after.
    for (int n = 0; n < 6; ++n) {
        link.hid->runDetached([n] { std::this_thread::sleep_for(std::chrono::milliseconds(n % 2 * 5)); },
                              &context, [&order, n] { order.append(n); });
        if (n == 2)
            QTRY_COMPARE(order.size(), 3);
    }
    link.hid->runDetached([] {}, &context, nullptr); // no completion wanted
    link.hid->drainDetached();
    QTRY_COMPARE(order.size(), 6);
    QCOMPARE(order, QList<int>({0, 1, 2, 3, 4, 5}));
}

QTEST_GUILESS_MAIN(TestHungKeyboard)
#include "tst_hung_keyboard.moc"
