#include "sim/sim_signals.h"

#include "sim/sim_dump.h"
#include "sim/sim_keyboard.h"

#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_fds[2] = {-1, -1};

void onSignal(int sig)
{
    const char byte = static_cast<char>(sig);
    const ssize_t n = ::write(g_fds[0], &byte, 1);
    (void)n; // nothing to do in a signal handler if the pipe is full
}

} // namespace

SimSignals::SimSignals(std::shared_ptr<SimKeyboard> keyboard, QObject *parent)
    : HotplugMonitor(parent), keyboard_(std::move(keyboard))
{
    install();
}

SimSignals::SimSignals(std::function<bool(const std::string &command)> control, QObject *parent)
    : HotplugMonitor(parent), control_(std::move(control))
{
    install();
}

void SimSignals::install()
{
    if (g_fds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_fds) != 0)
        return;
    notifier_ = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SimSignals::handle);
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &sa, nullptr);
    sigaction(SIGUSR2, &sa, nullptr);
    // The keyboard may be served by another process in another folder.
    dumpPath_ = qEnvironmentVariable("R5_SIM_DUMP");
    if (!dumpPath_.isEmpty())
        dumpPath_ = QFileInfo(dumpPath_).absoluteFilePath();
    if (!dumpPath_.isEmpty())
        sigaction(SIGHUP, &sa, nullptr);
}

SimSignals::~SimSignals()
{
    if (!notifier_)
        return;
    std::signal(SIGUSR1, SIG_DFL);
    std::signal(SIGUSR2, SIG_DFL);
    if (!dumpPath_.isEmpty())
        std::signal(SIGHUP, SIG_DFL);
    delete notifier_;
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
}

void SimSignals::handle()
{
    char byte = 0;
    while (::read(g_fds[1], &byte, 1) == 1) {
        if (control_) {
            forward(byte);
            continue;
        }
        if (byte == SIGUSR1) {
            if (keyboard_->isPlugged())
                keyboard_->unplug();
            else
                keyboard_->plug();
            emit devicesChanged();
        } else if (byte == SIGUSR2) {
            effect_ = (effect_ + 1) % 12;
            keyboard_->emitLightingEvent({static_cast<uint8_t>(effect_), 63, 3, 0, 0, 0, 0});
        } else if (byte == SIGHUP && !dumpPath_.isEmpty()) {
            if (!writeSimState(*keyboard_, dumpPath_))
                qWarning("simulated keyboard: cannot write %s", qPrintable(dumpPath_));
        }
    }
}

void SimSignals::forward(char byte)
{
    if (byte == SIGUSR1) {
        if (!control_("toggle"))
            qWarning("simulated keyboard: it does not answer");
        emit devicesChanged();
    } else if (byte == SIGUSR2) {
        effect_ = (effect_ + 1) % 12;
        control_("lighting " + std::to_string(effect_));
    } else if (byte == SIGHUP && !dumpPath_.isEmpty()) {
        if (!control_("dump " + dumpPath_.toLocal8Bit().toStdString()))
            qWarning("simulated keyboard: cannot write %s", qPrintable(dumpPath_));
    }
}
