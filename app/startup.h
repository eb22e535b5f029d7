#pragma once
// The program's start-up sequence after the application object exists.
#include <QString>

class QApplication;

struct StartOptions {
    bool simulate = false;       // use a simulated keyboard of this process instead of hidapi
    bool simulateShared = false; // use the simulated keyboard shared with r5ctl (r5sim)
    bool startupProbe = false; // print the time to the first frame, then quit
};

// Parses the command line; on --help or a bad option prints and returns false.
bool parseStartOptions(const QApplication &app, StartOptions *options, int *exitCode);

int runApplication(QApplication &app, const StartOptions &options);
