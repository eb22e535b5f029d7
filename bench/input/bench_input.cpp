// Cost of a captured input event, from the source to the callback queued on the GUI
// thread. Prints:
//   - the hook logic alone (translation, key-state dedupe, hand-over to the queue);
//   - an input-device stream (records through a pipe, read on the capture thread):
//     cost per event in a burst, and the latency of single events;
//   - the X server source under a private Xvfb (keys sent with XTEST): the same two;
//   - for comparison, the thread wake-ups alone (pipe -> thread -> posted event).
#include "input/hook_core.h"
#include "input/input_hook.h"
#include "xtest_sender.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/prctl.h>
#include <unistd.h>

using namespace r5input;

namespace {

struct Stats {
    double median = 0;
    double p99 = 0;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

void waitFor(const long long &count, long long target)
{
    while (count < target)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void benchCore()
{
    HookCore core;
    long long reports = 0;
    core.setSinks([&](quint8, bool) { ++reports; }, nullptr);
    const quint8 letters[] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32};
    constexpr long long kEvents = 4'000'000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    KeyNotification n;
    QElapsedTimer timer;
    timer.start();
    for (long long i = 0; i < kEvents; ++i) {
        n.scanCode = letters[(i / 2) % 13];
        n.isDown = (i & 1) == 0;
        core.keyboardHookProc(n);
    }
    const double perEvent = double(timer.nsecsElapsed()) / kEvents;
    timer.restart();
    n.scanCode = 0x1E;
    n.isDown = true;
    for (long long i = 0; i < kEvents; ++i)
        core.keyboardHookProc(n); // a held key: repeats only
    const double perRepeat = double(timer.nsecsElapsed()) / kEvents;
    std::printf("hook logic: %.0f ns per reported key event, %.0f ns per dropped key repeat (%lld reports)\n",
                perEvent, perRepeat, reports);
}

input_event record(quint16 type, quint16 code, qint32 value)
{
    input_event e{};
    e.type = type;
    e.code = code;
    e.value = value;
    return e;
}

// The same path without the capture code: a thread wakes on a pipe and posts an event
// to the GUI thread. What the platform's thread wake-ups cost by themselves.
void benchBaseline()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    long long count = 0;
    struct Receiver : QObject {
        long long *count;
        bool event(QEvent *e) override
        {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            ++*count;
            return true;
        }
    } receiver;
    receiver.count = &count;
    std::thread reader([&] {
        char byte;
        while (::read(fds[0], &byte, 1) == 1)
            QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    });
    constexpr int kSingles = 5000;
    std::vector<double> latency;
    QElapsedTimer timer;
    for (int i = 0; i < kSingles; ++i) {
        const long long target = count + 1;
        timer.restart();
        if (::write(fds[1], "x", 1) != 1)
            break;
        waitFor(count, target);
        latency.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    ::close(fds[1]);
    reader.join();
    ::close(fds[0]);
    const Stats s = stats(latency);
    std::printf("baseline, a pipe read on a thread and an event posted back (no capture code): "
                "median %.1f us, p99 %.1f us\n", s.median, s.p99);
}

void benchEvdev()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    InputHook::Setup setup;
    setup.x11 = false;
    setup.window = false;
    setup.evdevDir.clear();
    setup.evdevDescriptors = {fds[0]};
    InputHook hook(true, setup);
    ::close(fds[0]);
    long long count = 0;
    QObject context;
    hook.setKeyboardCallback(&context, [&](bool, uchar) { ++count; });

    // Bursts: each key event is a key record and a report marker, as a keyboard sends.
    // A burst stays below the number of reports the hook lets wait for the GUI thread.
    constexpr int kBurst = 4000;
    constexpr int kRounds = 50;
    std::vector<input_event> stream;
    stream.reserve(kBurst * 2);
    for (int i = 0; i < kBurst; ++i) {
        stream.push_back(record(EV_KEY, KEY_A, (i & 1) ? 0 : 1));
        stream.push_back(record(EV_SYN, SYN_REPORT, 0));
    }
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < kRounds; ++round) {
        std::thread writer([&] {
            const char *p = reinterpret_cast<const char *>(stream.data());
            std::size_t left = stream.size() * sizeof(input_event);
            while (left > 0) {
                const ssize_t n = ::write(fds[1], p, left);
                if (n <= 0)
                    return;
                p += n;
                left -= std::size_t(n);
            }
        });
        waitFor(count, (round + 1) * (long long)kBurst);
        writer.join();
    }
    const double burst = double(timer.nsecsElapsed()) / 1000.0 / (kBurst * kRounds);

    constexpr int kSingles = 5000;
    std::vector<double> latency;
    latency.reserve(kSingles);
    for (int i = 0; i < kSingles; ++i) {
        const input_event pair[2] = {record(EV_KEY, KEY_B, (i & 1) ? 0 : 1), record(EV_SYN, SYN_REPORT, 0)};
        const long long target = count + 1;
        timer.restart();
        if (::write(fds[1], pair, sizeof pair) != sizeof pair)
            break;
        waitFor(count, target);
        latency.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    ::close(fds[1]);
    const Stats s = stats(latency);
    std::printf("input device stream -> queued callback: %.2f us per event in bursts of %d; "
                "single events: median %.1f us, p99 %.1f us (%d events)\n",
                burst, kBurst, s.median, s.p99, kSingles);
    std::fflush(stdout);
}

void benchX11()
{
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (server.isEmpty()) {
        std::printf("X server source: skipped (no Xvfb)\n");
        return;
    }
    QProcess xvfb;
    xvfb.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); }); // ends with the benchmark
    xvfb.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
    QByteArray number;
    while (!number.endsWith('\n') && xvfb.waitForReadyRead(20000))
        number += xvfb.readAllStandardOutput();
    if (!number.endsWith('\n')) {
        std::printf("X server source: skipped (Xvfb did not start)\n");
        return;
    }
    const QByteArray display = ':' + number.trimmed();
    {
        InputHook::Setup setup;
        setup.x11Display = display;
        setup.evdev = false;
        setup.window = false;
        InputHook hook(true, setup);
        XTestSender sender;
        if (hook.source() != InputHook::Source::X11 || !sender.open(display)) {
            std::printf("X server source: skipped (no XInput 2 or XTEST)\n");
        } else {
            long long count = 0;
            QObject context;
            hook.setKeyboardCallback(&context, [&](bool, uchar) { ++count; });
            constexpr int kXKeycodeA = 38;

            constexpr int kBurst = 4000;
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < kBurst; ++i)
                sender.key(kXKeycodeA, (i & 1) == 0);
            waitFor(count, kBurst);
            const double burst = double(timer.nsecsElapsed()) / 1000.0 / kBurst;

            constexpr int kSingles = 2000;
            std::vector<double> latency;
            for (int i = 0; i < kSingles; ++i) {
                const long long target = count + 1;
                timer.restart();
                sender.key(kXKeycodeA, (i & 1) == 0);
                waitFor(count, target);
                latency.push_back(double(timer.nsecsElapsed()) / 1000.0);
            }
            const Stats s = stats(latency);
            std::printf("X server source -> queued callback (X server's own work included): %.2f us per event "
                        "in a burst of %d; single events: median %.1f us, p99 %.1f us (%d events)\n",
                        burst, kBurst, s.median, s.p99, kSingles);
        }
    }
    xvfb.terminate();
    xvfb.waitForFinished(10000);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchCore();
    benchBaseline();
    benchEvdev();
    benchX11();
    return 0;
}
