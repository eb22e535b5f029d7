// The capture logic with injected events: the hook procedures (key-state dedupe, the
// mouse button table), the decoding of Linux input-event records, and the InputHook's
// delivery of reports to its callbacks, fed through a pipe as a device would be.
#include "input/capture_choice.h"
#include "input/evdev_decoder.h"
#include "input/hook_core.h"
#include "input/input_hook.h"
#include "input/report_queue.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <array>
#include <condition_variable>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace r5input;

namespace {

struct Rep {
    bool isDown;
    int code;
    bool operator==(const Rep &o) const { return isDown == o.isDown && code == o.code; }
};

char *toString(const Rep &r)
{
    return qstrdup(QStringLiteral("%1%2").arg(r.code, 2, 16, QLatin1Char('0')).arg(r.isDown ? "v" : "^").toLatin1().constData());
}

using Reps = QList<Rep>;

// A core whose reports land in a list.
struct RecordingCore {
    HookCore core;
    Reps keys;
    Reps mouse;
    QList<QPoint> positions;

    explicit RecordingCore(bool layoutIsZero = true) : core(layoutIsZero) { attach(); }
    void attach()
    {
        core.setSinks([this](quint8 code, bool isDown) { keys.append({isDown, code}); },
                      [this](quint8 code, bool isDown, const MouseNotification &n) {
                          mouse.append({isDown, code});
                          positions.append(QPoint(n.x, n.y));
                      });
    }
    quint8 key(quint32 scan, bool isDown, bool extended = false, bool alt = false)
    {
        KeyNotification n;
        n.scanCode = scan;
        n.isDown = isDown;
        n.extended = extended;
        n.altDown = alt;
        return core.keyboardHookProc(n);
    }
    quint8 mouseMsg(MouseMessage m, int x = 0, int y = 0)
    {
        MouseNotification n;
        n.message = m;
        n.x = x;
        n.y = y;
        n.hasPosition = true;
        return core.mouseHookProc(n);
    }
};

input_event ev(quint16 type, quint16 code, qint32 value)
{
    input_event e{};
    e.type = type;
    e.code = code;
    e.value = value;
    return e;
}

input_event syn()
{
    return ev(EV_SYN, SYN_REPORT, 0);
}

QByteArray records(const std::vector<input_event> &events)
{
    return QByteArray(reinterpret_cast<const char *>(events.data()), qsizetype(events.size() * sizeof(input_event)));
}

// What InputHook delivers, recorded from whichever thread the callback runs on.
struct Delivered {
    std::mutex mutex;
    Reps keys;
    Reps mouse;
    QList<QThread *> threads;

    void attach(InputHook &hook, QObject *context)
    {
        hook.setKeyboardCallback(context, [this](bool isDown, uchar code) {
            std::lock_guard<std::mutex> lock(mutex);
            keys.append({isDown, code});
            threads.append(QThread::currentThread());
        });
        hook.setMouseCallback(context, [this](bool isDown, uint code, uint, uint) {
            std::lock_guard<std::mutex> lock(mutex);
            mouse.append({isDown, int(code)});
            threads.append(QThread::currentThread());
        });
    }
    Reps keysNow()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return keys;
    }
    Reps mouseNow()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return mouse;
    }
};

// A pipe standing in for an input device.
struct FakeDevice {
    int readFd = -1;
    int writeFd = -1;
    FakeDevice()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            readFd = fds[0];
            writeFd = fds[1];
        }
    }
    ~FakeDevice()
    {
        closeRead();
        if (writeFd >= 0)
            ::close(writeFd);
    }
    void closeRead()
    {
        if (readFd >= 0)
            ::close(readFd);
        readFd = -1;
    }
    bool write(const std::vector<input_event> &events)
    {
        const QByteArray bytes = records(events);
        return ::write(writeFd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    bool tap(quint16 code)
    {
        return write({ev(EV_KEY, code, 1), syn(), ev(EV_KEY, code, 0), syn()});
    }
};

InputHook::Setup pipeSetup(int fd)
{
    InputHook::Setup s;
    s.x11 = false;
    s.window = false;
    s.evdevDir.clear();
    s.evdevDescriptors = {fd};
    return s;
}

// A thread whose event loop is known to be ready (announced in a way race detectors see).
class StartedThread : public QThread {
public:
    void waitStarted()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return started_; });
    }

protected:
    void run() override
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            started_ = true;
        }
        cv_.notify_all();
        exec();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool started_ = false;
};

constexpr Rep Z_DOWN{true, 0x1D};
constexpr Rep Z_UP{false, 0x1D};

} // namespace

class TstInputHook : public QObject {
    Q_OBJECT
private slots:
    // Hook procedures.
    void heldKeyReportsOnce();
    void releaseOfUnknownPressIsSilent();
    void statesFollowedBeforeCallbacks();
    void altPrintScreen();
    void pauseAndScrollLock();
    void keypadEnterAndEnterAreSeparateKeys();
    void untranslatedKeysAreSilent();
    void mouseTable_data();
    void mouseTable();
    void doubleClick();
    void mousePositionPassedAsIs();

    // Decoding of input-event records.
    void decode_data();
    void decode();
    void decodeRecordsCutAnywhere();
    void droppedEventsResync();
    void droppedEventsRestOfReadIsStale_data();
    void droppedEventsRestOfReadIsStale();
    void vanishedDeviceReleasesItsKeys();

    // Backlog bound.
    void fullBacklogKeepsStatesTold();

    // InputHook delivery.
    void deliversOnContextThread();
    void deliversToContextOnOtherThread();
    void noReportsAfterContextDestroyed();
    void emptyCallbackUnregisters();
    void reinstallKeepsKeyStates();
    void deviceClosedByWriter();
    void unpluggedKeyboardReleasesHeldKeys();
    void nothingAvailable_data();
    void nothingAvailable();
    void sessionDecidesTheOrder_data();
    void sessionDecidesTheOrder();
    void sourceChoice_data();
    void sourceChoice();
    void waylandInstallation_data();
    void waylandInstallation();
};

void TstInputHook::heldKeyReportsOnce()
{
    RecordingCore r;
    QCOMPARE(r.key(0x1E, true), quint8(0x04));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(r.key(0x1E, true), quint8(0)); // key repeats
    QCOMPARE(r.key(0x1E, false), quint8(0x04));
    QCOMPARE(r.keys, (Reps{{true, 0x04}, {false, 0x04}}));
    QVERIFY(!r.core.keyDownState(0x04));
}

void TstInputHook::releaseOfUnknownPressIsSilent()
{
    // A key already held when the capture started is released: nothing to report.
    RecordingCore r;
    QCOMPARE(r.key(0x1E, false), quint8(0));
    QVERIFY(r.keys.isEmpty());
}

void TstInputHook::statesFollowedBeforeCallbacks()
{
    HookCore core;
    KeyNotification n;
    n.scanCode = 0x1E;
    n.isDown = true;
    QCOMPARE(core.keyboardHookProc(n), quint8(0)); // no receiver yet
    QVERIFY(core.keyDownState(0x04));

    Reps got;
    core.setSinks([&](quint8 code, bool isDown) { got.append({isDown, code}); }, nullptr);
    core.keyboardHookProc(n); // still held: a repeat
    n.isDown = false;
    core.keyboardHookProc(n);
    QCOMPARE(got, (Reps{{false, 0x04}}));
}

void TstInputHook::altPrintScreen()
{
    RecordingCore r;
    r.key(0x38, true, false, true);  // left Alt (flag set while Alt is held)
    r.key(0x54, true, false, true);  // Print Screen as it arrives with Alt
    r.key(0x54, true, false, true);  // repeat
    r.key(0x54, false, false, true);
    r.key(0x38, false);
    QCOMPARE(r.keys, (Reps{{true, 0xE2}, {true, 0x46}, {false, 0x46}, {false, 0xE2}}));
}

void TstInputHook::pauseAndScrollLock()
{
    RecordingCore r;
    r.key(0x46, true, true); // Pause (Ctrl+Break form)
    r.key(0x46, true);       // Scroll Lock
    r.key(0x45, true);       // Pause, already down: nothing
    r.key(0x45, true, true); // Num Lock
    QCOMPARE(r.keys, (Reps{{true, 0x48}, {true, 0x47}, {true, 0x53}}));
}

void TstInputHook::keypadEnterAndEnterAreSeparateKeys()
{
    RecordingCore r;
    r.key(0x1C, true, true);
    r.key(0x1C, true); // a different key, so not a repeat
    r.key(0x1C, false, true);
    r.key(0x1C, false);
    QCOMPARE(r.keys, (Reps{{true, 0x58}, {true, 0x28}, {false, 0x58}, {false, 0x28}}));
}

void TstInputHook::untranslatedKeysAreSilent()
{
    RecordingCore r;
    r.key(0x54, true);        // SysRq without Alt
    r.key(0x36, true);        // right Shift without the extended flag
    r.key(0x5C, true, true);  // right Windows
    r.key(0x11E, true);       // scan code above 0xFF
    QVERIFY(r.keys.isEmpty());
}

void TstInputHook::mouseTable_data()
{
    QTest::addColumn<int>("message");
    QTest::addColumn<int>("code"); // 0: no report
    QTest::addColumn<bool>("isDown");
    QTest::newRow("left down") << int(MouseMessage::LeftDown) << 0xF0 << true;
    QTest::newRow("left up") << int(MouseMessage::LeftUp) << 0xF0 << false;
    QTest::newRow("left double click") << int(MouseMessage::LeftDoubleClick) << 0 << false;
    QTest::newRow("right down") << int(MouseMessage::RightDown) << 0xF1 << true;
    QTest::newRow("right up") << int(MouseMessage::RightUp) << 0xF1 << false;
    QTest::newRow("right double click") << int(MouseMessage::RightDoubleClick) << 0 << false;
    QTest::newRow("middle down") << int(MouseMessage::MiddleDown) << 0xF2 << true;
    QTest::newRow("middle up") << int(MouseMessage::MiddleUp) << 0xF2 << false;
    QTest::newRow("move") << int(MouseMessage::Move) << 0 << false;
    QTest::newRow("wheel") << int(MouseMessage::Wheel) << 0 << false;
    QTest::newRow("horizontal wheel") << int(MouseMessage::HorizontalWheel) << 0 << false;
    QTest::newRow("extra down") << int(MouseMessage::ExtraButtonDown) << 0 << false;
    QTest::newRow("extra up") << int(MouseMessage::ExtraButtonUp) << 0 << false;
}

void TstInputHook::mouseTable()
{
    QFETCH(int, message);
    QFETCH(int, code);
    QFETCH(bool, isDown);
    RecordingCore r;
    QCOMPARE(int(r.mouseMsg(MouseMessage(message))), code);
    QCOMPARE(r.mouse, code ? Reps({{isDown, code}}) : Reps());
}

void TstInputHook::doubleClick()
{
    RecordingCore r;
    for (MouseMessage m : {MouseMessage::LeftDown, MouseMessage::LeftUp, MouseMessage::LeftDoubleClick,
                           MouseMessage::LeftDown, MouseMessage::LeftUp})
        r.mouseMsg(m);
    // Mouse reports are not filtered for repeats: both presses count.
    QCOMPARE(r.mouse, (Reps{{true, 0xF0}, {false, 0xF0}, {true, 0xF0}, {false, 0xF0}}));
}

void TstInputHook::mousePositionPassedAsIs()
{
    RecordingCore r;
    r.mouseMsg(MouseMessage::RightDown, -1280, 77); // a screen left of the primary one
    QCOMPARE(r.positions, QList<QPoint>{QPoint(-1280, 77)});
}

void TstInputHook::decode_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<Reps>("keys");
    QTest::addColumn<Reps>("mouse");

    QTest::newRow("press, repeats, release")
        << records({ev(EV_MSC, MSC_SCAN, 0x70004), ev(EV_KEY, KEY_A, 1), syn(), ev(EV_KEY, KEY_A, 2), syn(),
                    ev(EV_KEY, KEY_A, 2), syn(), ev(EV_KEY, KEY_A, 0), syn()})
        << Reps{{true, 0x04}, {false, 0x04}} << Reps{};
    QTest::newRow("keypad Enter then Enter")
        << records({ev(EV_KEY, KEY_KPENTER, 1), ev(EV_KEY, KEY_ENTER, 1), syn()})
        << Reps{{true, 0x58}, {true, 0x28}} << Reps{};
    QTest::newRow("Alt+Print Screen")
        << records({ev(EV_KEY, KEY_LEFTALT, 1), syn(), ev(EV_KEY, KEY_SYSRQ, 1), syn(), ev(EV_KEY, KEY_SYSRQ, 0),
                    ev(EV_KEY, KEY_LEFTALT, 0), syn()})
        << Reps{{true, 0xE2}, {true, 0x46}, {false, 0x46}, {false, 0xE2}} << Reps{};
    QTest::newRow("Pause and Scroll Lock")
        << records({ev(EV_KEY, KEY_PAUSE, 1), ev(EV_KEY, KEY_SCROLLLOCK, 1), syn()})
        << Reps{{true, 0x48}, {true, 0x47}} << Reps{};
    QTest::newRow("three buttons")
        << records({ev(EV_KEY, BTN_LEFT, 1), syn(), ev(EV_KEY, BTN_LEFT, 0), syn(), ev(EV_KEY, BTN_RIGHT, 1),
                    ev(EV_KEY, BTN_RIGHT, 0), ev(EV_KEY, BTN_MIDDLE, 1), ev(EV_KEY, BTN_MIDDLE, 0), syn()})
        << Reps{} << Reps{{true, 0xF0}, {false, 0xF0}, {true, 0xF1}, {false, 0xF1}, {true, 0xF2}, {false, 0xF2}};
    QTest::newRow("wheel, moves and extra buttons are silent")
        << records({ev(EV_REL, REL_X, 5), ev(EV_REL, REL_Y, -3), syn(), ev(EV_REL, REL_WHEEL, -1),
                    ev(EV_REL, REL_WHEEL_HI_RES, -120), ev(EV_REL, REL_HWHEEL, 1), syn(), ev(EV_KEY, BTN_SIDE, 1),
                    ev(EV_KEY, BTN_SIDE, 0), ev(EV_KEY, BTN_EXTRA, 1), ev(EV_KEY, BTN_EXTRA, 0), syn()})
        << Reps{} << Reps{};
    QTest::newRow("untranslated key and odd value")
        << records({ev(EV_KEY, KEY_MUTE, 1), ev(EV_KEY, KEY_B, 7), ev(EV_KEY, KEY_RIGHTMETA, 1), syn()})
        << Reps{} << Reps{};
    QTest::newRow("dropped events are skipped up to the next report")
        << records({ev(EV_SYN, SYN_DROPPED, 0), ev(EV_KEY, KEY_B, 1), ev(EV_KEY, BTN_LEFT, 1), syn(),
                    ev(EV_KEY, KEY_C, 1), syn()})
        << Reps{{true, 0x06}} << Reps{};
}

void TstInputHook::decode()
{
    QFETCH(QByteArray, stream);
    QFETCH(Reps, keys);
    QFETCH(Reps, mouse);
    RecordingCore r;
    LinuxKeyState state;
    EvdevDecoder decoder(&state, &r.core);
    decoder.feedBytes(stream.constData(), std::size_t(stream.size()));
    QCOMPARE(r.keys, keys);
    QCOMPARE(r.mouse, mouse);
}

void TstInputHook::decodeRecordsCutAnywhere()
{
    const QByteArray stream = records({ev(EV_KEY, KEY_A, 1), syn(), ev(EV_KEY, KEY_B, 1), ev(EV_KEY, KEY_A, 0),
                                       ev(EV_KEY, BTN_RIGHT, 1), syn()});
    for (int cut : {1, 7, int(sizeof(input_event)) - 1, int(sizeof(input_event)) + 3}) {
        RecordingCore r;
        LinuxKeyState state;
        EvdevDecoder decoder(&state, &r.core);
        for (int at = 0; at < stream.size(); at += cut)
            decoder.feedBytes(stream.constData() + at, std::size_t(qMin<int>(cut, int(stream.size()) - at)));
        QCOMPARE(r.keys, (Reps{{true, 0x04}, {true, 0x05}, {false, 0x04}}));
        QCOMPARE(r.mouse, (Reps{{true, 0xF1}}));
    }
}

void TstInputHook::droppedEventsResync()
{
    // A was held when the kernel dropped events; meanwhile A was released and B and the
    // left button pressed. The device's state is asked for and the differences reported.
    RecordingCore r;
    LinuxKeyState state;
    EvdevDecoder::KeyBits now;
    now.set(KEY_B);
    now.set(BTN_LEFT);
    EvdevDecoder decoder(&state, &r.core, [&now](EvdevDecoder::KeyBits *bits) {
        *bits = now;
        return true;
    });
    decoder.feed(ev(EV_KEY, KEY_A, 1));
    decoder.feed(syn());
    decoder.feed(ev(EV_SYN, SYN_DROPPED, 0));
    decoder.feed(ev(EV_KEY, KEY_A, 0)); // partial packet: thrown away
    decoder.feed(syn());
    QCOMPARE(r.keys, (Reps{{true, 0x04}, {false, 0x04}, {true, 0x05}}));
    QCOMPARE(r.mouse, (Reps{{true, 0xF0}}));
}

void TstInputHook::droppedEventsRestOfReadIsStale_data()
{
    // After the kernel dropped events, the read that brought the end of the dropped packet
    // carries B going down; B was released before the state was read back, and the kernel
    // discards the queued release in favour of that state. Applied, the stale press would
    // leave B held for good. The record cut short at the end of the read belongs to it.
    QTest::addColumn<int>("cut"); // bytes of the stale rest's last record left for the next read
    QTest::newRow("whole records") << 0;
    QTest::newRow("a record cut short") << 5;
}

void TstInputHook::droppedEventsRestOfReadIsStale()
{
    QFETCH(int, cut);
    RecordingCore r;
    LinuxKeyState state;
    EvdevDecoder::KeyBits now; // A and B up by the time of the query
    EvdevDecoder decoder(&state, &r.core, [&now](EvdevDecoder::KeyBits *bits) {
        *bits = now;
        return true;
    });
    const QByteArray first = records({ev(EV_KEY, KEY_A, 1), syn()});
    decoder.feedBytes(first.constData(), std::size_t(first.size()));

    QByteArray read = records({ev(EV_SYN, SYN_DROPPED, 0), ev(EV_KEY, KEY_A, 0), syn(), ev(EV_KEY, KEY_B, 1), syn(),
                               ev(EV_KEY, KEY_D, 1)});
    const QByteArray next = read.right(cut) + records({syn(), ev(EV_KEY, KEY_C, 1), syn(), ev(EV_KEY, KEY_C, 0), syn()});
    read.chop(cut);
    decoder.feedBytes(read.constData(), std::size_t(read.size()));
    decoder.feedBytes(next.constData(), std::size_t(next.size()));
    QCOMPARE(r.keys, (Reps{{true, 0x04}, {false, 0x04}, {true, 0x06}, {false, 0x06}}));
    QVERIFY(!r.core.keyDownState(0x05));
    QVERIFY(!r.core.keyDownState(0x07));
}

void TstInputHook::vanishedDeviceReleasesItsKeys()
{
    // Keys and buttons this device held are released, except what another device holds.
    RecordingCore r;
    LinuxKeyState state;
    EvdevDecoder decoder(&state, &r.core);
    const QByteArray held = records({ev(EV_KEY, KEY_A, 1), ev(EV_KEY, KEY_LEFTCTRL, 1), ev(EV_KEY, BTN_RIGHT, 1),
                                     ev(EV_KEY, KEY_B, 1), ev(EV_KEY, KEY_B, 0), syn()});
    decoder.feedBytes(held.constData(), std::size_t(held.size()));
    r.keys.clear();
    r.mouse.clear();
    EvdevDecoder::KeyBits elsewhere;
    elsewhere.set(KEY_LEFTCTRL);
    decoder.releaseHeld(elsewhere);
    QCOMPARE(r.keys, (Reps{{false, 0x04}}));
    QCOMPARE(r.mouse, (Reps{{false, 0xF1}}));
    QVERIFY(r.core.keyDownState(0xE0));
    QVERIFY(decoder.held().none());
}

void TstInputHook::fullBacklogKeepsStatesTold()
{
    // The receiver stalls with room for three reports. What it finally receives, replayed,
    // must give the states the hook logic holds, at every step.
    ReportQueue queue(3);
    HookCore core;
    core.setOfferingSinks(
        [&queue](quint8 code, bool isDown) {
            Report rep;
            rep.isKey = true;
            rep.isDown = isDown;
            rep.code = code;
            return queue.push(rep, [] {});
        },
        nullptr);
    std::array<bool, 256> told{};
    auto drain = [&] {
        for (const Report &rep : queue.takeAll())
            told[rep.code] = rep.isDown;
        for (int code = 0; code < 256; ++code)
            QCOMPARE(told[std::size_t(code)], core.keyDownState(quint8(code)));
    };
    auto key = [&core](quint32 scan, bool isDown) {
        KeyNotification n;
        n.scanCode = scan;
        n.isDown = isDown;
        return core.keyboardHookProc(n);
    };
    QCOMPARE(key(0x1E, true), quint8(0x04));  // A down
    QCOMPARE(key(0x1E, false), quint8(0x04)); // A up
    QCOMPARE(key(0x30, true), quint8(0x05));  // B down: full now
    QCOMPARE(key(0x30, false), quint8(0));    // B up: dropped
    QCOMPARE(key(0x2E, true), quint8(0));     // C down: dropped
    drain();
    QVERIFY(core.keyDownState(0x05)); // B was last told down
    // Room again: a key repeat of C offers its press anew, B's next release is reported.
    QCOMPARE(key(0x2E, true), quint8(0x06));
    QCOMPARE(key(0x30, true), quint8(0));
    QCOMPARE(key(0x30, false), quint8(0x05));
    drain();
    QVERIFY(!core.keyDownState(0x05));
    QVERIFY(core.keyDownState(0x06));
}

void TstInputHook::deliversOnContextThread()
{
    FakeDevice device;
    InputHook hook(true, pipeSetup(device.readFd));
    device.closeRead(); // the hook reads its own copy
    QCOMPARE(hook.source(), InputHook::Source::Evdev);

    QObject context;
    Delivered got;
    got.attach(hook, &context);
    QVERIFY(device.write({ev(EV_KEY, KEY_A, 1), syn(), ev(EV_KEY, KEY_A, 2), syn(), ev(EV_KEY, KEY_A, 0), syn(),
                          ev(EV_KEY, BTN_LEFT, 1), ev(EV_REL, REL_WHEEL, 1), ev(EV_KEY, BTN_LEFT, 0), syn()}));
    QVERIFY(device.tap(KEY_Z));
    QTRY_COMPARE(got.keysNow(), (Reps{{true, 0x04}, {false, 0x04}, Z_DOWN, Z_UP}));
    QCOMPARE(got.mouseNow(), (Reps{{true, 0xF0}, {false, 0xF0}}));
    for (QThread *t : std::as_const(got.threads))
        QCOMPARE(t, QThread::currentThread());
}

void TstInputHook::deliversToContextOnOtherThread()
{
    FakeDevice device;
    InputHook hook(true, pipeSetup(device.readFd));
    StartedThread worker;
    QObject context;
    context.moveToThread(&worker);
    worker.start();
    worker.waitStarted();
    Delivered got;
    got.attach(hook, &context);
    QVERIFY(device.tap(KEY_Z));
    QTRY_COMPARE(got.keysNow(), (Reps{Z_DOWN, Z_UP}));
    worker.quit();
    QVERIFY(worker.wait());
    {
        std::lock_guard<std::mutex> lock(got.mutex);
        for (QThread *t : std::as_const(got.threads))
            QCOMPARE(t, &worker);
    }
}

void TstInputHook::noReportsAfterContextDestroyed()
{
    FakeDevice device;
    InputHook hook(true, pipeSetup(device.readFd));
    auto *context = new QObject;
    Delivered dead;
    dead.attach(hook, context);
    delete context;
    // The mouse receiver is replaced by a live one; the keyboard one stays dead.
    QObject live;
    Reps liveMouse;
    hook.setMouseCallback(&live, [&](bool isDown, uint code, uint, uint) { liveMouse.append({isDown, int(code)}); });
    QVERIFY(device.write({ev(EV_KEY, KEY_A, 1), ev(EV_KEY, BTN_MIDDLE, 1), syn()}));
    QTRY_COMPARE(liveMouse, (Reps{{true, 0xF2}}));
    QVERIFY(dead.keysNow().isEmpty());
}

void TstInputHook::emptyCallbackUnregisters()
{
    FakeDevice device;
    InputHook hook(true, pipeSetup(device.readFd));
    QObject context;
    Delivered got;
    got.attach(hook, &context);
    hook.setKeyboardCallback(&context, nullptr);
    QVERIFY(device.write({ev(EV_KEY, KEY_A, 1), syn(), ev(EV_KEY, BTN_RIGHT, 1), syn()}));
    QTRY_COMPARE(got.mouseNow(), (Reps{{true, 0xF1}}));
    QVERIFY(got.keysNow().isEmpty());
}

void TstInputHook::reinstallKeepsKeyStates()
{
    FakeDevice device;
    InputHook hook(true, pipeSetup(device.readFd));
    QObject context;
    Delivered got;
    got.attach(hook, &context);
    QVERIFY(device.write({ev(EV_KEY, KEY_A, 1), syn()}));
    QTRY_COMPARE(got.keysNow(), (Reps{{true, 0x04}}));

    hook.removeHooks();
    QCOMPARE(hook.source(), InputHook::Source::None);
    QVERIFY(hook.installHooks());
    QCOMPARE(hook.source(), InputHook::Source::Evdev);
    // Still held from before: the repeat is silent, the release is reported.
    QVERIFY(device.write({ev(EV_KEY, KEY_A, 2), syn(), ev(EV_KEY, KEY_A, 0), syn()}));
    QVERIFY(device.tap(KEY_Z));
    QTRY_COMPARE(got.keysNow(), (Reps{{true, 0x04}, {false, 0x04}, Z_DOWN, Z_UP}));
}

void TstInputHook::deviceClosedByWriter()
{
    // A device going away must not stop the others or spin.
    FakeDevice gone, staying;
    InputHook::Setup setup = pipeSetup(gone.readFd);
    setup.evdevDescriptors.append(staying.readFd);
    InputHook hook(true, setup);
    QObject context;
    Delivered got;
    got.attach(hook, &context);
    QVERIFY(gone.write({ev(EV_KEY, KEY_A, 1), syn()}));
    ::close(gone.writeFd);
    gone.writeFd = -1;
    QVERIFY(staying.tap(KEY_Z));
    // A, held on the device that went away, is released with it.
    QTRY_COMPARE(got.keysNow().size(), 4);
    const Reps keys = got.keysNow();
    QVERIFY(keys.indexOf(Rep{true, 0x04}) >= 0);
    QVERIFY(keys.indexOf(Rep{false, 0x04}) > keys.indexOf(Rep{true, 0x04}));
    QVERIFY(keys.indexOf(Z_UP) > keys.indexOf(Z_DOWN));
}

void TstInputHook::unpluggedKeyboardReleasesHeldKeys()
{
    // A is held on the keyboard that is unplugged, Shift on both; A is then pressed on
    // the other keyboard and must be seen.
    FakeDevice unplugged, other;
    InputHook::Setup setup = pipeSetup(unplugged.readFd);
    setup.evdevDescriptors.append(other.readFd);
    InputHook hook(true, setup);
    unplugged.closeRead();
    other.closeRead();
    QObject context;
    Delivered got;
    got.attach(hook, &context);
    QVERIFY(unplugged.write({ev(EV_KEY, KEY_A, 1), ev(EV_KEY, KEY_LEFTSHIFT, 1), syn()}));
    QVERIFY(other.write({ev(EV_KEY, KEY_LEFTSHIFT, 1), syn()}));
    QTRY_COMPARE(got.keysNow(), (Reps{{true, 0x04}, {true, 0xE1}}));
    ::close(unplugged.writeFd);
    unplugged.writeFd = -1;
    QTRY_COMPARE(got.keysNow(), (Reps{{true, 0x04}, {true, 0xE1}, {false, 0x04}}));
    QVERIFY(other.write({ev(EV_KEY, KEY_A, 1), syn(), ev(EV_KEY, KEY_A, 0), ev(EV_KEY, KEY_LEFTSHIFT, 0), syn()}));
    QTRY_COMPARE(got.keysNow(), (Reps{{true, 0x04}, {true, 0xE1}, {false, 0x04}, {true, 0x04}, {false, 0x04},
                                      {false, 0xE1}}));
}

void TstInputHook::nothingAvailable_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("no device folder") << false;
    QTest::newRow("folder without input devices") << true;
}

void TstInputHook::nothingAvailable()
{
    QFETCH(bool, folderExists);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (folderExists) {
        // Nodes named like devices that are not: a file and a FIFO.
        QFile file(dir.filePath(QStringLiteral("event0")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a device");
        file.close();
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("event1"))).constData(), 0600), 0);
    }
    InputHook::Setup setup;
    setup.x11 = false;
    setup.evdevDir = folderExists ? dir.path() : dir.filePath(QStringLiteral("missing"));
    setup.window = false;
    InputHook hook(false, setup);
    QCOMPARE(hook.source(), InputHook::Source::None);
    QVERIFY(!hook.installHooks());
    QVERIFY(!hook.layoutIsZero());
}

void TstInputHook::sessionDecidesTheOrder_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<bool>("evdevFirst");
    QTest::newRow("X11 session") << QByteArray(":0") << QByteArray() << QByteArray("x11") << false;
    QTest::newRow("Wayland with Xwayland") << QByteArray(":0") << QByteArray("wayland-0") << QByteArray() << true;
    QTest::newRow("Wayland by session type") << QByteArray(":1") << QByteArray() << QByteArray("wayland") << true;
    QTest::newRow("console") << QByteArray() << QByteArray() << QByteArray("tty") << true;
}

void TstInputHook::sessionDecidesTheOrder()
{
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, sessionType);
    QFETCH(bool, evdevFirst);
    const QByteArray names[] = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"};
    const QByteArray values[] = {display, wayland, sessionType};
    QByteArray saved[3];
    bool wasSet[3];
    for (int i = 0; i < 3; ++i) {
        wasSet[i] = qEnvironmentVariableIsSet(names[i].constData());
        saved[i] = qgetenv(names[i].constData());
        if (values[i].isEmpty())
            qunsetenv(names[i].constData());
        else
            qputenv(names[i].constData(), values[i]);
    }
    const bool got = InputHook::Setup::forThisSession().evdevFirst;
    for (int i = 0; i < 3; ++i) {
        if (wasSet[i])
            qputenv(names[i].constData(), saved[i]);
        else
            qunsetenv(names[i].constData());
    }
    QCOMPARE(got, evdevFirst);
}

void TstInputHook::sourceChoice_data()
{
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<bool>("waylandDisplay");
    QTest::addColumn<bool>("x11Display");
    QTest::addColumn<bool>("evdev"); // readable input devices
    QTest::addColumn<bool>("x11");   // an X server with XInput 2 answers
    QTest::addColumn<bool>("window");
    QTest::addColumn<CaptureSource>("chosen");
    using S = CaptureSource;
    QTest::newRow("X11") << QByteArray("x11") << false << true << false << true << true << S::X11;
    QTest::newRow("X11, devices readable too") << QByteArray("x11") << false << true << true << true << true << S::X11;
    QTest::newRow("X11 without XInput 2") << QByteArray("x11") << false << true << true << false << true << S::Evdev;
    QTest::newRow("X11, nothing readable") << QByteArray("x11") << false << true << false << false << true << S::Window;
    QTest::newRow("X11 by DISPLAY alone") << QByteArray() << false << true << false << true << true << S::X11;
    QTest::newRow("Wayland with devices") << QByteArray("wayland") << true << true << true << true << true << S::Evdev;
    QTest::newRow("Wayland without devices, Xwayland answers")
        << QByteArray("wayland") << true << true << false << true << true << S::Window;
    QTest::newRow("Wayland by WAYLAND_DISPLAY alone")
        << QByteArray() << true << true << false << true << true << S::Window;
    QTest::newRow("Wayland by session type alone")
        << QByteArray("wayland") << false << true << false << true << true << S::Window;
    QTest::newRow("Wayland without Xwayland") << QByteArray("wayland") << true << false << false << false << true
                                              << S::Window;
    QTest::newRow("no display server, devices") << QByteArray("tty") << false << false << true << false << true
                                                << S::Evdev;
    QTest::newRow("no display server, nothing") << QByteArray("tty") << false << false << false << false << true
                                                << S::Window;
    QTest::newRow("nothing at all") << QByteArray() << false << false << false << false << false << S::None;
}

void TstInputHook::sourceChoice()
{
    QFETCH(QByteArray, sessionType);
    QFETCH(bool, waylandDisplay);
    QFETCH(bool, x11Display);
    QFETCH(bool, evdev);
    QFETCH(bool, x11);
    QFETCH(bool, window);
    QFETCH(CaptureSource, chosen);
    SessionFacts facts;
    facts.sessionType = sessionType;
    facts.waylandDisplay = waylandDisplay;
    facts.x11Display = x11Display;
    SourceAvailability available;
    available.evdev = evdev;
    available.x11 = x11;
    available.window = window;
    QCOMPARE(chooseSource(sessionKind(facts), available), chosen);
}

void TstInputHook::waylandInstallation_data()
{
    QTest::addColumn<bool>("device");
    QTest::addColumn<InputHook::Source>("source");
    QTest::newRow("readable device") << true << InputHook::Source::Evdev;
    QTest::newRow("no readable device") << false << InputHook::Source::Window;
}

// Counts the debug lines that say the capture is limited to the own windows.
QAtomicInt g_windowOnlyNotices;

void countNotices(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.contains(QLatin1String("only keys and mouse buttons pressed in this program's windows")))
        g_windowOnlyNotices.fetchAndAddRelaxed(1);
}

void TstInputHook::waylandInstallation()
{
    // Under Wayland the devices are read when possible, else the own windows; the limit
    // is said once however often the capture is reinstalled.
    QFETCH(bool, device);
    QFETCH(InputHook::Source, source);
    FakeDevice pipe;
    InputHook::Setup setup = pipeSetup(pipe.readFd);
    if (!device)
        setup.evdevDescriptors.clear();
    setup.window = true;
    setup.session = SessionKind::Wayland;
    g_windowOnlyNotices.storeRelaxed(0);
    {
        struct Counting {
            QtMessageHandler previous = qInstallMessageHandler(countNotices);
            ~Counting() { qInstallMessageHandler(previous); }
        } counting;
        InputHook hook(true, setup);
        QCOMPARE(hook.source(), source);
        QVERIFY(hook.installHooks());
        QCOMPARE(hook.source(), source);
    }
    QCOMPARE(g_windowOnlyNotices.loadRelaxed(), device ? 0 : 1);
}

QTEST_GUILESS_MAIN(TstInputHook)
#include "tst_input_hook.moc"
