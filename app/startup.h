#pragma once
// The program's start-up sequence after the application object exists.
#include <QString>

class QApplication;
class QCoreApplication;

struct StartOptions {
    bool simulate = false;       // use a simulated keyboard of this process instead of hidapi
    bool simulateShared = false; // use the simulated keyboard shared with r5ctl (r5sim)
    bool startupProbe = false; // print the time to the first frame, then quit
};

// True when the command line asks for the help or the version, which need no display:
// main() then parses it with a QCoreApplication instead of opening one.
bool asksOnlyForText(int argc, char *const argv[]);

// Parses the command line; on --help, --version or a bad option prints and returns false.
bool parseStartOptions(const QCoreApplication &app, StartOptions *options, int *exitCode);

int runApplication(QApplication &app, const StartOptions &options);
