// r5ctl: the keyboard's settings from the command line, over the same device link and
// stored data as the program.
#include "cli/cli_args.h"
#include "cli/autoswitch.h"
#include "cli/cli_run.h"
#include "focus/stop_signals.h"
#include "device/device_table.h"
#include "device/hid_thread.h"
#include "device/hotplug_monitor.h"
#include "sim/shared_backend.h"
#include "sim/sim_backend.h"
#include "store/ap_config.h"
#include "store/hw_def.h"
#include "store/paths.h"
#include "store/regular_file.h"
#include "store/user_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// A keyboard that stopped answering can keep a transfer of the link's sender stuck for as
// long as it likes (the kernel's own time-out, or never), and tearing the link down waits
// for it. The command's outcome is known by now, its files are written in full (they are
// replaced in one step): the process ends without that wait, and the kernel drops the
// keyboard's handle and every lock with it.
int endWithin(const Hid_Thread &link, int code, QTextStream &out, QTextStream &err)
{
    if (link.waitUntilIdle(Hid_Thread::kQueryGraceMs))
        return code;
    out.flush();
    err.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    cli::Request request = cli::parseArguments(app.arguments());
    // The switcher ends on SIGTERM by its own event loop; the signals must be blocked before
    // the device link starts its threads, or they would take them and die with them.
    if (request.error == cli::kOk && request.command == cli::Command::AutoSwitch)
        focus::blockStopSignals();
    // What needs neither the keyboard nor the data folder (not even a shared keyboard
    // started for nothing).
    if (request.error != cli::kOk) {
        err << "r5ctl: " << request.message << Qt::endl;
        return request.error;
    }
    if (request.command == cli::Command::Version) {
        out << "r5ctl " << R5_VERSION << Qt::endl;
        return cli::kOk;
    }
    // The link's own diagnostics are for the program's log; r5ctl reports in its words.
    if (qEnvironmentVariableIsEmpty("R5CTL_DEBUG"))
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    // File names are the user's, relative to where r5ctl was started; the installation
    // data is read relative to the installation's folder.
    if (!request.file.isEmpty())
        request.file = QFileInfo(request.file).absoluteFilePath();
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString root = store::installationRoot(appDir);
    QDir::setCurrent(root);
    const HwLimits hw = readHwLimits(paths::hwDef());
    cli::Limits limits;
    if (hw.maxProfile > 0)
        limits.profiles = hw.maxProfile;
    if (hw.maxMacro > 0)
        limits.macroSlots = hw.maxMacro;
    // The help names the installation's macro slots, and touches nothing else.
    if (request.command == cli::Command::Help) {
        out << (request.helpTopic.isEmpty() ? cli::helpText()
                                            : cli::commandHelpText(request.helpTopic, limits.macroSlots));
        return cli::kOk;
    }
    // The same per-user data as the window: what r5ctl sends, it records there.
    const store::DataLocation data = store::selectDataLocation(root, root != QDir(appDir).absolutePath());
    if (!data.error.isEmpty())
        err << "r5ctl: warning: profiles and macros cannot be recorded: " << data.error << Qt::endl;
    store::cleanUpInterruptedWrites(paths::writableModules());

    QStringList productNames;
    {
        // A named pipe in its place would hold every command at its start.
        QString why;
        const std::unique_ptr<QSettings> apConfig(store::openSettings(paths::apConfig(), nullptr, &why));
        if (apConfig)
            productNames = readProductNames(*apConfig);
        else
            err << "r5ctl: warning: the settings are not read: " << why << Qt::endl;
    }

    std::unique_ptr<HidBackend> backend;
    if (request.simulate) {
        backend = std::make_unique<SimHidBackend>(std::make_shared<SimKeyboard>());
    } else if (request.simulateShared) {
        const std::string folder = SharedSimBackend::defaultFolder();
        QString why;
        if (!SharedSimBackend::ensureServer(folder, &why)) {
            err << "r5ctl: " << why << Qt::endl;
            return cli::kNoKeyboard;
        }
        backend = std::make_unique<SharedSimBackend>(folder);
    }
    Hid_Thread link(std::move(backend));
    auto discover = [&link, &productNames] {
        link.buildDeviceList(readDeviceTable(paths::deviceTable(), productNames));
    };
    discover();
    if (request.command == cli::Command::AutoSwitch) {
        // Device changes: the kernel's (udev), or the shared simulated keyboard's.
        std::unique_ptr<HotplugMonitor> monitor;
        if (request.simulateShared)
            monitor = std::make_unique<SharedSimMonitor>(SharedSimBackend::defaultFolder());
        else if (!request.simulate)
            monitor = makeUdevHotplugMonitor();
        return endWithin(link, cli::runAutoSwitch(link, limits.profiles, discover, monitor.get(), out, err), out, err);
    }
    return endWithin(link, cli::run(request, link, limits, paths::keyCodeDef(), out, err), out, err);
}
