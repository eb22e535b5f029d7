#include "app/startup.h"

#include "app/single_instance.h"
#include "app/widget.h"
#include "device/hotplug_monitor.h"
#include "input/input_hook.h"
#include "sim/served_keyboard.h"
#include "sim/shared_backend.h"
#include "sim/sim_backend.h"
#include "sim/sim_signals.h"
#include "store/paths.h"
#include "store/user_data.h"
#include "view/auto_switch_host.h"
#include "view/data_follower.h"
#include "view/myqquickview.h"
#include "view/session_bus.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The shared simulated keyboard r5sim serves (started when none runs).
void startShared(std::unique_ptr<HidBackend> *backend, std::unique_ptr<HotplugMonitor> *monitor)
{
    const std::string folder = SharedSimBackend::defaultFolder();
    QString why;
    if (!SharedSimBackend::ensureServer(folder, &why))
        std::fprintf(stderr, "r5config: %s\n", qPrintable(why));
    *backend = std::make_unique<SharedSimBackend>(folder);
    *monitor = std::make_unique<SharedSimMonitor>(folder);
    AutoSwitchHost::setSimulated(true);
}

// A simulated keyboard of the window's own, fresh at every start and driven by its signals,
// which the user's other programs reach as the shared one (r5ctl --simulate-shared, the
// switcher the AUTO page starts). Where another program serves the shared one already,
// that one is the window's, and the signals are passed on to it.
void startSimulated(std::unique_ptr<HidBackend> *backend, std::unique_ptr<ServedSimKeyboard> *served,
                    std::unique_ptr<SimSignals> *control, std::unique_ptr<HotplugMonitor> *monitor)
{
    const std::string folder = SharedSimBackend::defaultFolder();
    auto keyboard = std::make_shared<SimKeyboard>();
    std::string error;
    bool taken = false;
    if (!folder.empty()) {
        auto server = std::make_unique<ServedSimKeyboard>(keyboard, folder);
        if (server->start(&error, &taken)) {
            // A keyboard that serves for hours must not grow without bound.
            keyboard->setReportLimit(200000);
            SimDeviceOptions options;
            options.lockFile = server->lockFile();
            *backend = std::make_unique<SimHidBackend>(keyboard, options);
            *control = std::make_unique<SimSignals>(keyboard);
            ServedSimKeyboard *s = server.get();
            QObject::connect(control->get(), &HotplugMonitor::devicesChanged, control->get(),
                             [s] { s->publishPlugState(); });
            *monitor = std::make_unique<SharedSimMonitor>(folder);
            *served = std::move(server);
            AutoSwitchHost::setSimulated(true);
            return;
        }
    } else {
        error = "no runtime folder";
    }
    if (taken) {
        qDebug().noquote() << QStringLiteral("Simulated keyboard: the shared one, which another program serves");
        startShared(backend, monitor);
        *control = std::make_unique<SimSignals>([folder](const std::string &command) {
            std::string answer;
            return SharedSimBackend::control(folder, command, &answer);
        });
        return;
    }
    std::fprintf(stderr, "r5config: the simulated keyboard cannot be shared (%s): r5ctl and automatic switching "
                 "do not reach it\n", error.c_str());
    *backend = std::make_unique<SimHidBackend>(keyboard);
    *control = std::make_unique<SimSignals>(keyboard);
}

} // namespace


bool asksOnlyForText(int argc, char *const argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--")
            break;
        if (a == "-h" || a == "-?" || a == "--help" || a == "--help-all" || a == "-v" || a == "--version")
            return true;
    }
    return false;
}

bool parseStartOptions(const QCoreApplication &app, StartOptions *options, int *exitCode)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Configuration utility for the R5 gaming keyboard."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption simulate(QStringLiteral("simulate"),
                                      QStringLiteral("Run against a simulated keyboard instead of USB devices; r5ctl --simulate-shared "
                                                     "and automatic switching reach it while the window runs."));
    QCommandLineOption probe(QStringLiteral("startup-probe"),
                                   QStringLiteral("Print the time to the first frame and quit (benchmarks)."));
    probe.setFlags(QCommandLineOption::HiddenFromHelp);
    const QCommandLineOption simulateShared(
        QStringLiteral("simulate-shared"),
        QStringLiteral("Run against the simulated keyboard shared with r5ctl --simulate-shared (started when none runs)."));
    parser.addOption(simulate);
    parser.addOption(simulateShared);
    parser.addOption(probe);
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        *exitCode = 2;
        return false;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        std::printf("%s", qPrintable(parser.helpText()));
        *exitCode = 0;
        return false;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("r5config %s\n", R5_VERSION);
        *exitCode = 0;
        return false;
    }
    options->simulate = parser.isSet(simulate);
    options->simulateShared = parser.isSet(simulateShared);
    options->startupProbe = parser.isSet(probe);
    return true;
}

int runApplication(QApplication &app, const StartOptions &options)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // Qt's accessibility bridge looks for the session bus while the window is made and
    // first shown.
    auto noBusLaunch = std::make_unique<SessionBusGuard>();

    // Every data path is relative to the installation's folder: the program's own, or
    // <prefix>/share/r5config for an installed copy. What the user changes goes to the
    // per-user data folder when the installation's own cannot take it.
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString root = store::installationRoot(appDir);
    QDir::setCurrent(root);
    const store::DataLocation data = store::selectDataLocation(root, root != QDir(appDir).absolutePath());
    if (!data.error.isEmpty())
        std::fprintf(stderr, "r5config: settings, profiles and macros cannot be stored: %s\n",
                     qPrintable(data.error));

    // One window per user: a second start brings the first to the front instead.
    SingleInstance instance;
    QString instanceNote;
    switch (instance.claim(&instanceNote)) {
    case SingleInstance::Role::Raised:
        std::printf("r5config: the window that runs already was brought to the front\n");
        return 0;
    case SingleInstance::Role::NotAnswering:
        std::fprintf(stderr, "r5config: %s\n", qPrintable(instanceNote));
        return 1;
    case SingleInstance::Role::First:
        if (!instanceNote.isEmpty())
            std::fprintf(stderr, "r5config: cannot make sure that no other window of r5config runs: %s\n",
                         qPrintable(instanceNote));
        break;
    }
    // What a write killed part-way (a crash, a power cut) left behind.
    store::cleanUpInterruptedWrites(paths::writableModules());
    QFontDatabase::addApplicationFont(paths::fontFile());

    std::unique_ptr<HidBackend> backend;
    std::unique_ptr<ServedSimKeyboard> served;
    std::unique_ptr<SimSignals> simControl;
    std::unique_ptr<HotplugMonitor> sharedMonitor;
    if (options.simulate)
        startSimulated(&backend, &served, &simControl, &sharedMonitor);
    else if (options.simulateShared)
        startShared(&backend, &sharedMonitor);

    int result = 0;
    {
        Widget widget(std::move(backend));

        std::unique_ptr<HotplugMonitor> monitor = makeUdevHotplugMonitor();
        if (!monitor->isActive())
            qDebug().noquote() << QStringLiteral("No udev monitor: the keyboard is looked for at start only.");
        widget.watchDevices(monitor.get());
        widget.watchDevices(simControl.get());
        widget.watchDevices(sharedMonitor.get());
        // The other programs on the keyboard and the data folder: the window follows them.
        DataFollower follower(widget.view(), paths::writableModules());
        QObject::connect(&instance, &SingleInstance::raiseRequested, &widget, [&widget] {
            qDebug().noquote() << QStringLiteral("Brought to the front by a second start");
            widget.showNormal();
            widget.raise();
            widget.activateWindow();
        });

        widget.checkDevice();

        // Declared after the Widget, so it is destroyed (capture removed) before it.
        InputHook hook(widget.view()->layoutType() == 0);
        hook.setKeyboardCallback(&widget, [&widget](bool isDown, uchar usbCode) {
            if (myQQuickView *view = widget.view())
                view->detectKeyboard(isDown, usbCode);
        });
        hook.setMouseCallback(&widget, [&widget](bool isDown, uint mbtnCode, uint x, uint y) {
            if (myQQuickView *view = widget.view())
                view->detectMouse(isDown, mbtnCode, x, y);
        });

        widget.showNormal();
        noBusLaunch.reset();
        widget.startUI();
        // Without the check a second window could run beside this one, both sending to the
        // keyboard and writing the same files: the user is told, in front of the window.
        if (!instanceNote.isEmpty())
            QTimer::singleShot(0, &widget, [&widget, instanceNote] {
                if (myQQuickView *view = widget.view())
                    view->dialogs().warning(&widget, QStringLiteral("Cannot make sure this window is alone"),
                                            QStringLiteral("r5config cannot make sure that no other window of it "
                                                           "runs for this user, so a second one may start beside "
                                                           "this one and change the keyboard and the same files.\n\n")
                                                + instanceNote);
            });

        if (options.startupProbe) {
            myQQuickView *view = widget.view();
            // A QQuickWidget renders through an offscreen window that never swaps: the
            // end of a rendering is a frame. The scene is loaded hidden and shows itself
            // once initUI has read the keyboard; the first frame that shows it counts.
            auto reported = std::make_shared<bool>(false);
            QObject::connect(view->quickWindow(), &QQuickWindow::afterRendering, &app, [&sinceStart, view, reported] {
                const QQuickItem *root = view->rootObject();
                if (*reported || !root || !root->isVisible())
                    return;
                *reported = true;
                std::printf("first-frame-ms %lld\n", static_cast<long long>(sinceStart.elapsed()));
                std::fflush(stdout);
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            });
        }

        result = app.exec();
    }
    return result;
}
