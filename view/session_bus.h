#pragma once
// Keeps the window's start from launching a D-Bus session bus.
//
// Qt's accessibility bridge connects to the session bus when the first window is shown.
// Where the environment names no session bus and the user has none at
// $XDG_RUNTIME_DIR/bus, libdbus then runs dbus-launch, on the GUI thread, and leaves the
// bus it started running after the program. No assistive technology can be reached
// without a session bus anyway, so for the time of the first show the bus address is one
// that fails at once; the environment is put back afterwards, so programs started later
// (the web address handler) see the environment the program was given.
class SessionBusGuard {
public:
    SessionBusGuard();  // names the failing address when there is no bus
    ~SessionBusGuard(); // puts the environment back
    SessionBusGuard(const SessionBusGuard &) = delete;
    SessionBusGuard &operator=(const SessionBusGuard &) = delete;
    bool active() const { return active_; }

private:
    bool active_ = false;
};
