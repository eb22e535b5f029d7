#include "focus/x11_connection.h"

namespace focus {

X11Display connectX11(QString *error)
{
    int screenNumber = 0;
    XcbConnection conn(xcb_connect(nullptr, &screenNumber));
    if (!conn || xcb_connection_has_error(conn.get())) {
        if (error)
            *error = QStringLiteral("cannot open the X display %1").arg(qEnvironmentVariable("DISPLAY"));
        return {};
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn.get()));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        if (error)
            *error = QStringLiteral("the X display has no screen %1").arg(screenNumber);
        return {};
    }
    return X11Display{std::move(conn), it.data};
}

} // namespace focus
