#pragma once
// The Wayland connection both Wayland sources open: the display from $WAYLAND_DISPLAY, its
// registry with the caller's listener, and one roundtrip so the globals are known.
#include "focus/wayland_handles.h"

#include <QString>

namespace focus {

// Fills display and registry; false with *error telling why when the compositor cannot be
// reached. The caller owns both and checks the globals its listener saw.
bool connectWayland(WlDisplay &display, WlRegistry &registry, const wl_registry_listener *listener, void *data,
                    QString *error);

// Reads what the display's socket has, then hands out everything queued, without waiting:
// for a notifier on its socket. "" when it went well, else why the connection is over.
QString dispatchWayland(wl_display *display);

} // namespace focus
