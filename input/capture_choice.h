#pragma once
// Which capture source suits the running session. Pure logic: the caller gathers the
// facts (environment, what could be opened) and tries the sources in the order given.
//
// Under Wayland the X server is Xwayland, which sees only input aimed at X programs;
// this program itself runs as a native Wayland client there, so Xwayland would not even
// see keys typed into its own window. A Wayland session therefore never uses X11: it
// reads the input devices when it may, and otherwise the program's own windows.
#include <QByteArray>
#include <QList>

namespace r5input {

enum class CaptureSource { None, X11, Evdev, Window };
enum class SessionKind { X11, Wayland, NoDisplay };

struct SessionFacts {
    QByteArray sessionType;      // XDG_SESSION_TYPE
    bool waylandDisplay = false; // WAYLAND_DISPLAY is set
    bool x11Display = false;     // DISPLAY is set

    static SessionFacts fromEnvironment();
};

SessionKind sessionKind(const SessionFacts &facts);

// The sources worth trying, best first. `evdevFirst` puts the input devices before the
// X server in an X11 session (other sessions have them first anyway).
QList<CaptureSource> sourceOrder(SessionKind kind, bool evdevFirst = false);

// What could be opened: readable input devices, an X server with XInput 2, an
// application object whose windows can be watched.
struct SourceAvailability {
    bool evdev = false;
    bool x11 = false;
    bool window = true;
};

// The source a session uses: the first in its order that is available.
CaptureSource chooseSource(SessionKind kind, const SourceAvailability &available, bool evdevFirst = false);

const char *sourceName(CaptureSource source);

} // namespace r5input
