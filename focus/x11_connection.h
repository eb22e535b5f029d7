#pragma once
// The xcb connection both X11 sources open: the display from $DISPLAY and its default screen,
// with owning handles for the connection and for xcb's malloc'd replies.
#include <QString>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace focus {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

struct ConnectionDeleter {
    void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
};
using XcbConnection = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

struct X11Display {
    XcbConnection conn;
    // Points into the connection's setup data; valid while conn lives.
    const xcb_screen_t *screen = nullptr;
};

// Connects to the X display; on failure the result holds no connection and *error tells why.
X11Display connectX11(QString *error);

} // namespace focus
