// r5sim: one simulated R5 keyboard shared by every program of the user that is started
// with --simulate-shared (the window, r5ctl, the automatic switcher), so they can be
// tried together without a keyboard. Also the tests' shared keyboard.
#include "sim/shared_backend.h"
#include "sim/shared_server.h"
#include "sim/sim_dump.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

int g_wake[2] = {-1, -1};

// A file named by this process, relative to its own working folder.
std::string absolutePath(const std::string &name)
{
    return QFileInfo(QString::fromLocal8Bit(name.c_str())).absoluteFilePath().toLocal8Bit().toStdString();
}

void onSignal(int sig)
{
    const char byte = static_cast<char>(sig);
    const ssize_t n = ::write(g_wake[1], &byte, 1);
    (void)n;
}

void onWake(SharedSimServer &server, char byte)
{
    std::string answer;
    switch (byte) {
    case SIGUSR1:
        server.control("toggle", &answer);
        break;
    case SIGUSR2:
        server.control("lighting", &answer);
        break;
    case SIGHUP:
        if (const char *dump = std::getenv("R5_SIM_DUMP"))
            server.control("dump " + absolutePath(dump), &answer);
        break;
    default:
        server.quit();
        break;
    }
}

void usage(FILE *to)
{
    std::fputs("usage: r5sim [--folder DIR] [--daemon]       serve the shared simulated keyboard\n"
               "       r5sim [--folder DIR] ctl COMMAND...   tell it something\n"
               "       r5sim --version | --help\n"
               "\n"
               "Commands: plug, unplug, toggle, silent on|off, hang MS|until|off, lighting [TYPE],\n"
               "profile N (switched on the keyboard itself), deny on|off (no access rights),\n"
               "echo CODE (replies echo another command), dump FILE (relative to the caller's folder),\n"
               "stats, quit.\n"
               "Signals: USR1 unplugs or plugs it back, USR2 makes it report a lighting change,\n"
               "HUP writes its state to $R5_SIM_DUMP, TERM ends it.\n"
               "DIR defaults to $XDG_RUNTIME_DIR/r5config/simulated-keyboard; it must be a folder\n"
               "of this user that others cannot enter (mode 700), not a link.\n",
               to);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::string folder;
    bool daemon = false;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--folder" && i + 1 < argc) {
            folder = argv[++i];
        } else if (a == "--daemon") {
            daemon = true;
        } else if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("r5sim %s\n", R5_VERSION);
            return 0;
        } else {
            break;
        }
    }
    if (folder.empty())
        folder = SharedSimBackend::defaultFolder();
    if (folder.empty()) {
        std::fputs("r5sim: no runtime folder (XDG_RUNTIME_DIR)\n", stderr);
        return 1;
    }

    if (i < argc) {
        if (std::string(argv[i]) != "ctl" || i + 1 >= argc) {
            usage(stderr);
            return 2;
        }
        std::string command;
        for (int k = i + 1; k < argc; ++k) {
            std::string word = argv[k];
            // The server works in a folder of its own: the caller's file name is made whole here.
            if (k == i + 2 && std::string(argv[i + 1]) == "dump" && !word.empty())
                word = absolutePath(word);
            command += (command.empty() ? "" : " ") + word;
        }
        std::string answer;
        if (!SharedSimBackend::control(folder, command, &answer)) {
            std::fprintf(stderr, "r5sim: %s: %s\n", command.c_str(),
                         answer.empty() ? "refused, or no simulated keyboard runs" : answer.c_str());
            return 1;
        }
        std::fputs(answer.c_str(), stdout);
        if (!answer.empty() && answer.back() != '\n')
            std::fputc('\n', stdout);
        return 0;
    }

    auto keyboard = std::make_shared<SimKeyboard>();
    keyboard->setReportLimit(200000);
    SharedSimServer server(keyboard, folder);
    std::string error;
    bool running = false;
    if (!server.start(&error, &running)) {
        if (running)
            return 0; // another one serves this folder already
        std::fprintf(stderr, "r5sim: %s\n", error.c_str());
        return 1;
    }
    if (::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return 1;
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGUSR1, SIGUSR2, SIGHUP, SIGTERM, SIGINT})
        sigaction(sig, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    if (!daemon)
        std::printf("r5sim: serving %s\n", folder.c_str());
    std::fflush(stdout);

    // A server started on demand ends after a quarter of an hour without programs.
    server.serve(g_wake[0], &onWake, daemon ? 15 * 60 : 0);
    server.stop();
    return 0;
}
