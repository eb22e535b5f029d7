#pragma once
// What kind of desktop session this is, and so which source can tell the window in front.
#include <QString>
#include <QStringList>

namespace focus {

enum class SourceKind { X11, Wlroots, KWin, Gnome, None };

struct SessionFacts {
    QString sessionType;       // XDG_SESSION_TYPE: x11, wayland, tty, ... or empty
    QString waylandDisplay;    // WAYLAND_DISPLAY
    QString display;           // DISPLAY
    QStringList desktops;      // XDG_CURRENT_DESKTOP, split at ':' (e.g. ubuntu:GNOME)
    QString kdeSessionVersion; // KDE_SESSION_VERSION
    bool waylandConnected = false;   // a Wayland compositor answered on WAYLAND_DISPLAY
    bool wlrForeignToplevel = false; // its registry offers zwlr_foreign_toplevel_manager_v1
};

// Reads the environment and, when a Wayland display is named or the session says wayland,
// asks that compositor's registry once.
SessionFacts readSession();

// Which source to use. Pure: decides from the facts alone. *why (when given) says in one
// sentence why, for the log; for None it tells the user what is missing.
SourceKind chooseSource(const SessionFacts &facts, QString *why = nullptr);

QString sourceName(SourceKind kind);

// True when the session has no display to ask yet: neither DISPLAY nor WAYLAND_DISPLAY is
// set, or the Wayland compositor did not answer. Started again later (by a service manager,
// once the session's environment is there), the switcher may find one; a desktop that
// answers but tells no one which window is active is not missing.
bool displayMissing(const SessionFacts &facts);

} // namespace focus
