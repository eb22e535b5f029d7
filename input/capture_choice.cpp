#include "input/capture_choice.h"

#include <QtGlobal>

namespace r5input {

SessionFacts SessionFacts::fromEnvironment()
{
    SessionFacts facts;
    facts.sessionType = qgetenv("XDG_SESSION_TYPE");
    facts.waylandDisplay = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    facts.x11Display = !qEnvironmentVariableIsEmpty("DISPLAY");
    return facts;
}

SessionKind sessionKind(const SessionFacts &facts)
{
    if (facts.waylandDisplay || facts.sessionType == QByteArrayLiteral("wayland"))
        return SessionKind::Wayland;
    if (facts.x11Display)
        return SessionKind::X11;
    return SessionKind::NoDisplay;
}

QList<CaptureSource> sourceOrder(SessionKind kind, bool evdevFirst)
{
    switch (kind) {
    case SessionKind::X11:
        if (evdevFirst)
            return {CaptureSource::Evdev, CaptureSource::X11, CaptureSource::Window};
        return {CaptureSource::X11, CaptureSource::Evdev, CaptureSource::Window};
    case SessionKind::Wayland:
    case SessionKind::NoDisplay:
        break;
    }
    return {CaptureSource::Evdev, CaptureSource::Window};
}

CaptureSource chooseSource(SessionKind kind, const SourceAvailability &available, bool evdevFirst)
{
    for (CaptureSource source : sourceOrder(kind, evdevFirst)) {
        const bool usable = (source == CaptureSource::X11 && available.x11)
                            || (source == CaptureSource::Evdev && available.evdev)
                            || (source == CaptureSource::Window && available.window);
        if (usable)
            return source;
    }
    return CaptureSource::None;
}

const char *sourceName(CaptureSource source)
{
    switch (source) {
    case CaptureSource::X11: return "X11";
    case CaptureSource::Evdev: return "evdev";
    case CaptureSource::Window: return "window";
    case CaptureSource::None: break;
    }
    return "none";
}

} // namespace r5input
