// ping_probe: how long a program's window takes to answer the window manager's
// _NET_WM_PING. A window answers it from its event loop, so the answer time is how long
// the window can be frozen: a desktop greys out ("not responding") a window that takes
// seconds. Sends a ping every --every-ms to the window and times each answer, matched by
// the number the ping carries in its timestamp field.
//
//   ping_probe (--pid PID | --class NAME | --window ID) [--every-ms 20] [--for-ms MS]
//              [--find-ms 10000] [--grace-ms 3000] [--over-ms 100] [--fail-over-ms MS]
//
// Waits up to --find-ms for the window (viewable, _NET_WM_PING in its WM_PROTOCOLS and
// the _NET_WM_PID or WM_CLASS given), pings it once and waits for that answer, then
// prints "ping-probe ready window=0x..." and pings for --for-ms (until SIGTERM or SIGINT
// without it). Afterwards it waits up to --grace-ms for the answers still out and prints
//   ping-probe sent=N answered=N unanswered=N worst_ms=W median_ms=M over_ms=T over=N
// (over: answers later than --over-ms). Exit status: 0; 1 with --fail-over-ms when an
// answer came later than that or a ping went unanswered; 2 when the window was not found
// or does not answer, or the X connection was lost.

#include "pings.h"
#include "x_ping.h"

#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

volatile sig_atomic_t g_stop = 0;

void onStop(int)
{
    g_stop = 1;
}

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Options {
    uint32_t pid = 0;
    std::string wmClass;
    xcb_window_t window = XCB_NONE;
    double everyMs = 20;
    double forMs = -1; // until stopped
    double findMs = 10000;
    double graceMs = 3000;
    double overMs = 100;
    double failOverMs = -1; // no check
};

void usage()
{
    std::fputs("usage: ping_probe (--pid PID | --class NAME | --window ID) [--every-ms 20] [--for-ms MS]\n"
               "                  [--find-ms 10000] [--grace-ms 3000] [--over-ms 100] [--fail-over-ms MS]\n",
               stderr);
}

bool number(const char *text, double *out)
{
    char *end = nullptr;
    errno = 0;
    const double v = std::strtod(text, &end);
    if (errno || end == text || *end || v < 0)
        return false;
    *out = v;
    return true;
}

bool parse(int argc, char **argv, Options *o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            return false;
        const char *v = argv[++i];
        double d = 0;
        if (a == "--pid" && number(v, &d) && d > 0) {
            o->pid = static_cast<uint32_t>(d);
        } else if (a == "--class" && *v) {
            o->wmClass = v;
        } else if (a == "--window") {
            char *end = nullptr;
            const unsigned long id = std::strtoul(v, &end, 0);
            if (end == v || *end || id == 0)
                return false;
            o->window = static_cast<xcb_window_t>(id);
        } else if (a == "--every-ms" && number(v, &d) && d >= 1) {
            o->everyMs = d;
        } else if (a == "--for-ms" && number(v, &d)) {
            o->forMs = d;
        } else if (a == "--find-ms" && number(v, &d)) {
            o->findMs = d;
        } else if (a == "--grace-ms" && number(v, &d)) {
            o->graceMs = d;
        } else if (a == "--over-ms" && number(v, &d)) {
            o->overMs = d;
        } else if (a == "--fail-over-ms" && number(v, &d)) {
            o->failOverMs = d;
        } else {
            return false;
        }
    }
    return o->pid > 0 || !o->wmClass.empty() || o->window != XCB_NONE;
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    if (!parse(argc, argv, &o)) {
        usage();
        return 2;
    }
    struct sigaction sa{};
    sa.sa_handler = onStop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr); // no SA_RESTART: the wait ends at once
    sigaction(SIGINT, &sa, nullptr);

    XPing x;
    std::string error;
    if (!x.open(&error)) {
        std::fprintf(stderr, "ping_probe: %s\n", error.c_str());
        return 2;
    }
    xcb_window_t window = o.window;
    const double findUntil = nowMs() + o.findMs;
    if (window == XCB_NONE) {
        while ((window = x.find(o.pid, o.wmClass)) == XCB_NONE && nowMs() < findUntil && !g_stop)
            x.wait(50);
        if (window == XCB_NONE) {
            std::fputs("ping_probe: no viewable window of that program lists _NET_WM_PING\n", stderr);
            return 2;
        }
    } else if (!x.listsPing(window)) {
        std::fputs("ping_probe: the window does not list _NET_WM_PING in its WM_PROTOCOLS\n", stderr);
        return 2;
    }

    // A first ping, answered before the run starts: the window does answer, and the
    // figures start from a window that is up.
    {
        Pings first;
        x.ping(window, first.send(nowMs()));
        const double until = nowMs() + std::max(o.findMs, 1000.0);
        while (first.waiting() && nowMs() < until && !g_stop) {
            x.wait(20);
            if (!x.drain(window, [&](uint32_t n) { first.answer(n, nowMs()); })) {
                std::fputs("ping_probe: the X connection was lost\n", stderr);
                return 2;
            }
        }
        if (first.waiting()) {
            std::fprintf(stderr, "ping_probe: window 0x%x does not answer _NET_WM_PING\n", window);
            return 2;
        }
    }
    std::printf("ping-probe ready window=0x%x\n", window);
    std::fflush(stdout);

    Pings pings;
    const double start = nowMs();
    double next = start;
    bool lost = false;
    const auto answered = [&](uint32_t n) { pings.answer(n, nowMs()); };
    while (!g_stop && !lost && (o.forMs < 0 || nowMs() - start < o.forMs)) {
        const double now = nowMs();
        if (now >= next) {
            x.ping(window, pings.send(now));
            // On a fixed beat; a probe held up sends once and goes on from now.
            next += o.everyMs;
            if (next <= now)
                next = now + o.everyMs;
        }
        x.wait(static_cast<int>(next - nowMs()) + 1);
        lost = !x.drain(window, answered);
    }
    const double graceUntil = nowMs() + o.graceMs;
    while (!lost && pings.waiting() && nowMs() < graceUntil) {
        x.wait(static_cast<int>(graceUntil - nowMs()) + 1);
        lost = !x.drain(window, answered);
    }
    if (lost)
        std::fputs("ping_probe: the X connection was lost\n", stderr);

    const Pings::Figures f = pings.figures(o.overMs);
    std::printf("ping-probe sent=%d answered=%d unanswered=%d worst_ms=%.1f median_ms=%.1f over_ms=%g over=%d\n",
                f.sent, f.answered, f.unanswered, f.worstMs, f.medianMs, o.overMs, f.over);
    if (lost)
        return 2;
    if (o.failOverMs >= 0 && (f.unanswered > 0 || f.worstMs > o.failOverMs))
        return 1;
    return 0;
}
