// startup_probe: starts a program, finds its window and tells when the window's paint
// first matched the frame it settled on (to 99 % of the pixels, and every later frame
// too), when it was mapped, and the program's peak RSS. Optionally clicks points of the
// settled window one after the other and tells the same for each click.
//
//   startup_probe [--name NAME] [--settle-ms 1500] [--limit-ms 30000]
//                 [--click-limit-ms 10000] [--live-ms 3000] [--click LABEL:X,Y]...
//                 [--no-hover] [--log FILE] [--keep-mb 512] [--shots PREFIX]
//                 -- COMMAND [ARGS...]
//
// A phase has settled when no pixel of the window changed for --settle-ms; its last
// frame is the settled frame. A phase that reaches its limit first (the start's
// --limit-ms, a click's --click-limit-ms) leaves out the pixels that changed during its
// last --live-ms (a part that never stops changing, such as a preview) and compares the
// rest: status "live"; when that is most of the window, "not-settled".
// --click points are in window coordinates, clicked one after the other once the start
// has settled; the pointer rests on each until the window is quiet, unless --no-hover;
// a click's phase starts when the button is pressed. --log receives the program's output;
// --shots writes each phase's settled frame to PREFIX-start.ppm, PREFIX-LABEL.ppm.
//
// Prints one line per phase, fields as key=value:
//   startup-probe name=N phase=start status=S first_frame_ms= settled_ms= bound= live_px=
//                 frames= changes= last_change_ms= map_ms= first_damage_ms= rss_kb= cpu_ms=
//                 window= size= windows= pid= wm_pid=
//   startup-probe name=N phase=click label=L status=S first_frame_ms= settled_ms= ...
//   startup-probe name=N phase=end peak_rss_kb= reaped_max_rss_kb= ended=exit:N|signal:N probe_cpu_ms=
// The window timed is the first top-level one mapped, or a larger one mapped later (its
// map then restarts the timing: map_ms is that map's); windows= counts them.
// Times of the start phase count from just before the program's fork; those of a click
// from the moment the click is sent. A frame's time is when its damage report arrived
// (the window's first frame: when it was found). rss_kb is VmHWM when the start settled,
// peak_rss_kb VmHWM just before the program is ended; cpu_ms is the program's CPU time
// (user and system) when the start settled, which a busy machine inflates less than the
// times. bound=yes means old frames were dropped to stay within --keep-mb and the settled
// time is an upper bound. Other statuses: no-window, program-ended, window-gone, x-lost,
// exec-failed, no-change (a click that changed nothing).

#include "child.h"
#include "frames.h"
#include "window_watch.h"

#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct ClickPoint {
    std::string label;
    int x = 0; // in the window
    int y = 0;
};

struct Options {
    std::string name = "program";
    double settleMs = 1500;
    double limitMs = 30000;
    double clickLimitMs = 10000;
    double liveMs = 3000;
    bool hover = true; // rest the pointer on the point until quiet before clicking
    std::size_t keepBytes = std::size_t{512} << 20;
    std::string log;
    std::string shots; // prefix of the settled frames' pictures, none when empty
    std::vector<ClickPoint> clicks;
    std::vector<std::string> command;
};

void usage()
{
    std::fprintf(stderr, "usage: startup_probe [--name NAME] [--settle-ms MS] [--limit-ms MS] [--click-limit-ms MS]\n"
                         "                     [--live-ms MS] [--no-hover]\n"
                         "                     [--click LABEL:X,Y]... [--log FILE] [--keep-mb MB] [--shots PREFIX]\n"
                         "                     -- COMMAND [ARGS...]\n");
}

bool parseNumber(const char *text, double *out)
{
    char *end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(v > 0))
        return false;
    *out = v;
    return true;
}

bool parseClick(const std::string &text, ClickPoint *out)
{
    const auto colon = text.rfind(':');
    const auto comma = text.rfind(',');
    if (colon == std::string::npos || comma == std::string::npos || comma < colon || colon == 0)
        return false;
    // Labels end up in key=value output: keep them one word.
    out->label = text.substr(0, colon);
    if (out->label.find_first_of(" \t=") != std::string::npos)
        return false;
    char *end = nullptr;
    const std::string xs = text.substr(colon + 1, comma - colon - 1);
    const std::string ys = text.substr(comma + 1);
    out->x = static_cast<int>(std::strtol(xs.c_str(), &end, 10));
    if (xs.empty() || *end != '\0')
        return false;
    out->y = static_cast<int>(std::strtol(ys.c_str(), &end, 10));
    return !ys.empty() && *end == '\0';
}

bool parseOptions(int argc, char **argv, Options *o)
{
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--no-hover") {
            o->hover = false;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char *v = argv[++i];
        double n = 0;
        if (a == "--name")
            o->name = v;
        else if (a == "--log")
            o->log = v;
        else if (a == "--shots")
            o->shots = v;
        else if (a == "--settle-ms" && parseNumber(v, &n))
            o->settleMs = n;
        else if (a == "--limit-ms" && parseNumber(v, &n))
            o->limitMs = n;
        else if (a == "--click-limit-ms" && parseNumber(v, &n))
            o->clickLimitMs = n;
        else if (a == "--live-ms" && parseNumber(v, &n))
            o->liveMs = n;
        else if (a == "--keep-mb" && parseNumber(v, &n))
            o->keepBytes = static_cast<std::size_t>(n * 1024 * 1024);
        else if (a == "--click") {
            ClickPoint p;
            if (!parseClick(v, &p))
                return false;
            o->clicks.push_back(p);
        } else
            return false;
    }
    for (; i < argc; ++i)
        o->command.emplace_back(argv[i]);
    return !o->command.empty() && o->name.find_first_of(" \t=") == std::string::npos;
}

std::string ms(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// One phase's outcome and figures, times counted from originMs. A phase that ended
// without a quiet spell leaves out the pixels that changed in its last liveMs.
std::string phaseFields(const FrameLog &log, WindowWatch::Outcome outcome, double originMs, double liveMs)
{
    const bool quiet = outcome == WindowWatch::Outcome::Settled;
    if (log.empty())
        return std::string(" status=") + (quiet ? "no-change" : outcomeName(outcome))
            + " first_frame_ms=NA settled_ms=NA bound=no live_px=0 frames=0 changes=0 last_change_ms=NA";
    const FrameLog::Settled settled = quiet ? log.settledFrom() : log.settledFrom(nowMs() - liveMs);
    std::string status = outcomeName(outcome);
    if (outcome == WindowWatch::Outcome::TimedOut)
        status = settled.mostlyLive ? "not-settled" : "live";
    return " status=" + status + " first_frame_ms=" + ms(log.firstMs() - originMs)
        + " settled_ms=" + (settled.mostlyLive ? std::string("NA") : ms(settled.atMs - originMs))
        + " bound=" + (settled.bound ? "yes" : "no") + " live_px=" + std::to_string(settled.livePixels)
        + " frames=" + std::to_string(log.count()) + " changes=" + std::to_string(log.changes())
        + " last_change_ms=" + ms(log.lastChangeMs() - originMs);
}

void saveShot(const Options &o, const FrameLog &log, const std::string &phase)
{
    if (o.shots.empty() || log.empty())
        return;
    const std::string path = o.shots + "-" + phase + ".ppm";
    if (!writePpm(log.last(), path))
        std::fprintf(stderr, "startup_probe: cannot write %s\n", path.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    // Frames are a few MB each: keep freed ones in the heap for the next instead of
    // returning them to the kernel, whose fresh pages cost a fault each (on a virtual
    // machine, the probe's largest cost: it competes with the program for the cores).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);

    Options o;
    if (!parseOptions(argc, argv, &o)) {
        usage();
        return 2;
    }
    WindowWatch watch;
    std::string error;
    if (!watch.open(&error)) {
        std::fprintf(stderr, "startup_probe: %s\n", error.c_str());
        return 1;
    }
    // The pointer out of the way, so no hover effect paints during the start.
    watch.movePointer(watch.screenWidth() - 1, watch.screenHeight() - 1);

    Child child;
    if (!child.start(o.command, o.log, &error)) {
        std::printf("startup-probe name=%s phase=start status=exec-failed\n", o.name.c_str());
        std::fprintf(stderr, "startup_probe: %s\n", error.c_str());
        return 1;
    }
    const double t0 = child.startedAtMs();
    FrameLog log(o.keepBytes);
    // A splash or placeholder that goes is no end: the program's window may follow.
    WindowWatch::Outcome outcome = watch.watch(log, child, o.settleMs, t0 + o.limitMs, t0, true);
    const long rssAtSettle = child.running() ? peakRssKb(child.pid()) : -1;
    const double cpuAtSettle = child.running() ? cpuTimeMs(child.pid()) : -1;
    {
        std::string line = "startup-probe name=" + o.name + " phase=start";
        line += watch.hasWindow()       ? phaseFields(log, outcome, t0, o.liveMs)
            : watch.windowsLost() > 0                        ? std::string(" status=window-gone")
            : outcome == WindowWatch::Outcome::ProgramEnded ? std::string(" status=program-ended")
                                                            : std::string(" status=no-window");
        line += " map_ms=" + (watch.hasWindow() ? ms(watch.mappedAtMs() - t0) : std::string("NA"));
        line += " first_damage_ms=" + (watch.firstDamageAtMs() > 0 ? ms(watch.firstDamageAtMs() - t0) : std::string("NA"));
        line += " rss_kb=" + std::to_string(rssAtSettle) + " cpu_ms=" + (cpuAtSettle >= 0 ? ms(cpuAtSettle) : "NA");
        char window[64];
        std::snprintf(window, sizeof window, " window=0x%x size=%dx%d", watch.window(), watch.width(), watch.height());
        line += window;
        line += " windows=" + std::to_string(watch.windowsMapped()) + " pid=" + std::to_string(child.pid())
            + " wm_pid=" + std::to_string(watch.windowPid());
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        saveShot(o, log, "start");
    }

    const bool canGoOn = watch.hasWindow()
        && (outcome == WindowWatch::Outcome::Settled || outcome == WindowWatch::Outcome::TimedOut);
    for (const ClickPoint &p : o.clicks) {
        std::string line = "startup-probe name=" + o.name + " phase=click label=" + p.label;
        if (!canGoOn || !watch.canClick()) {
            line += !watch.canClick() ? " status=no-xtest" : " status=skipped";
            std::printf("%s\n", line.c_str());
            continue;
        }
        // Hover first and let it settle, so the click's own paints are what is timed. A
        // part that never stops changing (a preview) gets twice the quiet spell, then the
        // click goes ahead. Without hovering, the pointer arrives and clicks at once: what
        // the program does when the pointer heads for a point gets no head start.
        watch.movePointer(watch.x() + p.x, watch.y() + p.y);
        if (o.hover) {
            FrameLog hover(o.keepBytes);
            const double moved = nowMs();
            outcome = watch.watch(hover, child, o.settleMs, moved + 2 * o.settleMs, moved);
            if (outcome != WindowWatch::Outcome::Settled && outcome != WindowWatch::Outcome::TimedOut) {
                std::printf("%s status=%s\n", line.c_str(), outcomeName(outcome));
                break;
            }
        }
        FrameLog clicked(o.keepBytes);
        const double at = nowMs();
        watch.click();
        outcome = watch.watch(clicked, child, o.settleMs, at + o.clickLimitMs, at);
        line += phaseFields(clicked, outcome, at, o.liveMs);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        saveShot(o, clicked, p.label);
        if (outcome != WindowWatch::Outcome::Settled && outcome != WindowWatch::Outcome::TimedOut)
            break;
    }

    const long rssAtEnd = child.running() ? peakRssKb(child.pid()) : -1;
    child.end(3000);
    // What the measuring cost: on a machine of two cores it competes with the program.
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    const double probeCpuMs = static_cast<double>(self.ru_utime.tv_sec + self.ru_stime.tv_sec) * 1000.0
        + static_cast<double>(self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1000.0;
    std::printf("startup-probe name=%s phase=end peak_rss_kb=%ld reaped_max_rss_kb=%ld ended=%s probe_cpu_ms=%s\n",
                o.name.c_str(), rssAtEnd, child.reapedMaxRssKb(), child.howItEnded().c_str(), ms(probeCpuMs).c_str());
    return 0;
}
