#pragma once
// r5ctl autoswitch: the headless automatic profile switcher. Follows the application in
// front and makes the keyboard's profile the one its rule names; sends nothing else.
#include <QTextStream>

#include <functional>

class Hid_Thread;
class HotplugMonitor;

namespace cli {

// Runs until SIGTERM or SIGINT (0). Exit code 1 when the session has no display yet, the
// window source cannot start or goes away: a service manager starts it again. 0 at once
// when another switcher of this user runs. main must have called focus::blockStopSignals()
// before any thread was made. rediscover is called when the keyboard is missing before a
// switch and at every device change. Returns the exit code.
int runAutoSwitch(Hid_Thread &link, int profiles, const std::function<void()> &rediscover, HotplugMonitor *monitor,
                  QTextStream &out, QTextStream &err);

} // namespace cli
