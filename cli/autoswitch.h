#pragma once
// r5ctl autoswitch: the headless automatic profile switcher. Follows the application in
// front and makes the keyboard's profile the one its rule names; sends nothing else.
#include <QTextStream>

#include <functional>

class Hid_Thread;
class HotplugMonitor;

namespace cli {

// Runs until SIGTERM or SIGINT (or until the window source goes away: exit code 1, so a
// service manager starts it again). main must have called focus::blockStopSignals() before
// any thread was made. rediscover is called when the keyboard is missing
// before a switch. Returns the exit code.
int runAutoSwitch(Hid_Thread &link, int profiles, const std::function<void()> &rediscover, HotplugMonitor *monitor,
                  QTextStream &out, QTextStream &err);

} // namespace cli
