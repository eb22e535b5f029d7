#include "focus/session.h"

#include "focus/wayland_handles.h"

#include <QtGlobal>

#include <cstring>

namespace focus {

namespace {

bool hasDesktop(const SessionFacts &f, const char *name)
{
    for (const QString &d : f.desktops)
        if (d.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

struct RegistryScan {
    bool wlr = false;
};

void onGlobal(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    if (std::strcmp(interface, "zwlr_foreign_toplevel_manager_v1") == 0)
        static_cast<RegistryScan *>(data)->wlr = true;
}

void onGlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener kScanListener = {onGlobal, onGlobalRemove};

bool isWaylandSession(const SessionFacts &f)
{
    const bool x11Session = f.sessionType == QLatin1String("x11");
    return f.sessionType == QLatin1String("wayland")
        || (!x11Session && (f.waylandConnected || !f.waylandDisplay.isEmpty()));
}

} // namespace

SessionFacts readSession()
{
    SessionFacts f;
    f.sessionType = qEnvironmentVariable("XDG_SESSION_TYPE").trimmed().toLower();
    f.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    f.display = qEnvironmentVariable("DISPLAY");
    f.desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    f.kdeSessionVersion = qEnvironmentVariable("KDE_SESSION_VERSION");

    if (f.waylandDisplay.isEmpty() && f.sessionType != QLatin1String("wayland"))
        return f;
    // An empty WAYLAND_DISPLAY makes libwayland try wayland-0, as every client would.
    WlDisplay display(wl_display_connect(f.waylandDisplay.isEmpty() ? nullptr
                                                                     : f.waylandDisplay.toLocal8Bit().constData()));
    if (!display)
        return f;
    RegistryScan scan;
    WlRegistry registry(wl_display_get_registry(display.get()));
    if (registry && wl_registry_add_listener(registry.get(), &kScanListener, &scan) == 0
        && wl_display_roundtrip(display.get()) >= 0) {
        f.waylandConnected = true;
        f.wlrForeignToplevel = scan.wlr;
    }
    return f;
}

SourceKind chooseSource(const SessionFacts &f, QString *why)
{
    auto say = [why](SourceKind kind, const QString &text) {
        if (why)
            *why = text;
        return kind;
    };
    const bool kde = hasDesktop(f, "KDE") || !f.kdeSessionVersion.isEmpty();
    const bool gnome = hasDesktop(f, "GNOME") || hasDesktop(f, "GNOME-Classic");
    const bool x11Session = f.sessionType == QLatin1String("x11");
    const bool waylandSession = isWaylandSession(f);

    if (waylandSession) {
        // The registry is the firmest fact: a compositor that offers the protocol is used
        // through it whatever XDG_CURRENT_DESKTOP claims.
        if (f.wlrForeignToplevel)
            return say(SourceKind::Wlroots, QStringLiteral("Wayland compositor with the wlroots foreign-toplevel protocol"));
        if (kde)
            return say(SourceKind::KWin, QStringLiteral("KDE Plasma on Wayland: a KWin script reports the active window"));
        if (gnome)
            return say(SourceKind::Gnome, QStringLiteral("GNOME on Wayland: the r5config GNOME Shell extension reports the focused window"));
        if (!f.waylandConnected)
            return say(SourceKind::None, QStringLiteral("the Wayland compositor (%1) did not answer")
                                             .arg(f.waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : f.waylandDisplay));
        // DISPLAY here is Xwayland, which knows only about X11 windows: not a source.
        return say(SourceKind::None, QStringLiteral("this Wayland compositor (%1) does not tell other programs which window is active")
                                         .arg(f.desktops.isEmpty() ? QStringLiteral("unknown desktop") : f.desktops.join(QLatin1Char(':'))));
    }
    if (!f.display.isEmpty())
        return say(SourceKind::X11, QStringLiteral("X11 session: the window manager's _NET_ACTIVE_WINDOW"));
    if (x11Session)
        return say(SourceKind::None, QStringLiteral("the session is X11 but DISPLAY is not set"));
    return say(SourceKind::None, QStringLiteral("no graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set"));
}

bool displayMissing(const SessionFacts &f)
{
    if (isWaylandSession(f))
        return !f.waylandConnected;
    return f.display.isEmpty();
}

QString sourceName(SourceKind kind)
{
    switch (kind) {
    case SourceKind::X11: return QStringLiteral("x11");
    case SourceKind::Wlroots: return QStringLiteral("wlroots");
    case SourceKind::KWin: return QStringLiteral("kwin");
    case SourceKind::Gnome: return QStringLiteral("gnome");
    case SourceKind::None: break;
    }
    return QStringLiteral("none");
}

} // namespace focus
