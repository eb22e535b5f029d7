// A headless switcher for tests and the benchmark: runs AutoSwitcher on the session's
// window source with a stand-in keyboard that keeps the profile in memory.
//
//   focus_driver --rules FILE [--profile N] [--source auto|x11|wlroots|kwin|gnome|none]
//
// Prints to stdout, one line each, flushed at once:
//   source NAME: WHY
//   window app=.. instance=.. class=.. exe=.. pid=.. title=..   (each activation)
//   switch N NS        (each switchTo; NS = CLOCK_REALTIME in nanoseconds)
//   open app=.. ...    (for each open window, after "list" on stdin)
// and the switcher's own log lines (the away sources' too). Ends cleanly on SIGTERM, SIGINT,
// SIGHUP or SIGQUIT.
#include "focus/away_session.h"
#include "focus/focus.h"
#include "focus/stop_signals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <ctime>
#include <unistd.h>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QString describe(const focus::WindowInfo &w)
{
    return QStringLiteral("app=%1 instance=%2 class=%3 exe=%4 pid=%5 title=%6")
        .arg(w.appId, w.instance, w.wmClass, w.exe).arg(w.pid).arg(w.title);
}

class PrintingTarget : public focus::ProfileTarget {
public:
    std::optional<int> current;
    std::optional<int> currentProfile() override { return current; }
    bool switchTo(int profile) override
    {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        const qint64 ns = qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
        current = profile;
        out() << "switch " << profile << ' ' << ns << Qt::endl;
        return true;
    }
};

} // namespace

int main(int argc, char **argv)
{
    focus::blockStopSignals();

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("rules"), QStringLiteral("Rules file."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("profile"), QStringLiteral("Profile at start."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("source"), QStringLiteral("Window source."), QStringLiteral("kind"), QStringLiteral("auto")});
    parser.process(app);

    QString why;
    focus::SourceKind kind = focus::chooseSource(focus::readSession(), &why);
    const QString forced = parser.value(QStringLiteral("source"));
    const QList<focus::SourceKind> kinds{focus::SourceKind::X11, focus::SourceKind::Wlroots, focus::SourceKind::KWin,
                                         focus::SourceKind::Gnome, focus::SourceKind::None};
    for (focus::SourceKind k : kinds)
        if (forced == focus::sourceName(k)) {
            kind = k;
            why = QStringLiteral("chosen on the command line");
        }
    out() << "source " << focus::sourceName(kind) << ": " << why << Qt::endl;

    PrintingTarget target;
    if (parser.isSet(QStringLiteral("profile")))
        target.current = parser.value(QStringLiteral("profile")).toInt();
    const QString rules = parser.isSet(QStringLiteral("rules")) ? parser.value(QStringLiteral("rules")) : focus::rulesPath();
    std::unique_ptr<focus::FocusSource> source = focus::makeFocusSource(kind);
    focus::AutoSwitcher switcher(source.get(), &target, rules, &out());
    if (source)
        QObject::connect(source.get(), &focus::FocusSource::activated, [](const focus::WindowInfo &w) {
            out() << "window " << describe(w) << Qt::endl;
        });
    QObject::connect(&switcher, &focus::AutoSwitcher::sourceStopped, &app, [] { QCoreApplication::exit(1); });

    focus::StopOnSignal stop;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) { // closed: stop listening, or the notifier would fire forever
            input.setEnabled(false);
            return;
        }
        if (QByteArray(buffer, int(n)).contains("list")) {
            if (source)
                for (const focus::WindowInfo &w : source->openWindows())
                    out() << "open " << describe(w) << Qt::endl;
            out() << "open end" << Qt::endl;
        }
    });

    switcher.start(why);
    focus::SessionAway away(focus::makeAwaySources(kind), &out());
    switcher.followAway(&away.state());
    away.start();
    return app.exec();
}
