#include "focus/wayland_connection.h"

#include <QByteArray>

namespace focus {

bool connectWayland(WlDisplay &display, WlRegistry &registry, const wl_registry_listener *listener, void *data,
                    QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    display.reset(wl_display_connect(name.isEmpty() ? nullptr : name.constData()));
    if (!display)
        return fail(QStringLiteral("cannot connect to the Wayland display %1")
                        .arg(name.isEmpty() ? QStringLiteral("wayland-0") : QString::fromLocal8Bit(name)));
    registry.reset(wl_display_get_registry(display.get()));
    wl_registry_add_listener(registry.get(), listener, data);
    if (wl_display_roundtrip(display.get()) < 0)
        return fail(QStringLiteral("the Wayland compositor did not answer"));
    return true;
}

QString dispatchWayland(wl_display *display)
{
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0)
            return QStringLiteral("the Wayland connection failed");
    }
    if (wl_display_read_events(display) < 0)
        return QStringLiteral("the Wayland compositor closed the connection");
    if (wl_display_dispatch_pending(display) < 0)
        return QStringLiteral("the Wayland connection failed");
    return {};
}

} // namespace focus
