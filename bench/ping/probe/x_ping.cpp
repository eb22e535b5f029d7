#include "x_ping.h"

#include <poll.h>

#include <cstring>
#include <vector>

bool XPing::open(std::string *error)
{
    int screenNumber = 0;
    connection_.reset(xcb_connect(nullptr, &screenNumber));
    xcb_connection_t *c = connection_.get();
    if (!c || xcb_connection_has_error(c)) {
        *error = "cannot connect to the X display";
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        *error = "no such screen";
        return false;
    }
    root_ = it.data->root;
    protocols_ = atom("WM_PROTOCOLS");
    ping_ = atom("_NET_WM_PING");
    pid_ = atom("_NET_WM_PID");
    if (protocols_ == XCB_NONE || ping_ == XCB_NONE || pid_ == XCB_NONE) {
        *error = "cannot intern the atoms";
        return false;
    }
    // The answer goes to the root with a mask of its own: Qt uses StructureNotify (and
    // SubstructureRedirect), the EWMH text SubstructureNotify; both are heard. Other
    // clients' masks on the root are theirs and stay as they are.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    XcbPtr<xcb_generic_error_t> failed(
        xcb_request_check(c, xcb_change_window_attributes_checked(c, root_, XCB_CW_EVENT_MASK, &mask)));
    if (failed) {
        *error = "cannot listen on the root window";
        return false;
    }
    return true;
}

xcb_atom_t XPing::atom(const char *name)
{
    xcb_connection_t *c = connection_.get();
    XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
}

bool XPing::listsPing(xcb_window_t window)
{
    xcb_connection_t *c = connection_.get();
    XcbPtr<xcb_get_property_reply_t> p(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, protocols_, XCB_ATOM_ATOM, 0, 64), nullptr));
    if (!p || p->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(p.get()));
    const int n = xcb_get_property_value_length(p.get()) / 4;
    for (int i = 0; i < n; ++i)
        if (atoms[i] == ping_)
            return true;
    return false;
}

bool XPing::matches(xcb_window_t window, uint32_t pid, const std::string &wmClass)
{
    xcb_connection_t *c = connection_.get();
    XcbPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->override_redirect)
        return false;
    if (pid > 0) {
        XcbPtr<xcb_get_property_reply_t> p(
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, pid_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!p || p->format != 32 || xcb_get_property_value_length(p.get()) < 4)
            return false;
        uint32_t value = 0;
        std::memcpy(&value, xcb_get_property_value(p.get()), sizeof value);
        if (value != pid)
            return false;
    }
    if (!wmClass.empty()) {
        XcbPtr<xcb_get_property_reply_t> p(xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
        if (!p || p->format != 8)
            return false;
        // Instance and class, each ended by a NUL.
        const char *text = static_cast<const char *>(xcb_get_property_value(p.get()));
        const std::string both(text, static_cast<std::size_t>(xcb_get_property_value_length(p.get())));
        const std::size_t nul = both.find('\0');
        const std::string instance = both.substr(0, nul);
        const std::string klass = nul == std::string::npos ? "" : both.substr(nul + 1, both.find('\0', nul + 1) - nul - 1);
        if (instance != wmClass && klass != wmClass)
            return false;
    }
    return listsPing(window);
}

xcb_window_t XPing::search(xcb_window_t window, uint32_t pid, const std::string &wmClass, int depth)
{
    xcb_connection_t *c = connection_.get();
    XcbPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree)
        return XCB_NONE;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int n = xcb_query_tree_children_length(tree.get());
    // Top-level windows are the root's children, or lie a level or two inside a window
    // manager's frame.
    for (int i = 0; i < n; ++i)
        if (matches(children[i], pid, wmClass))
            return children[i];
    if (depth >= 3)
        return XCB_NONE;
    for (int i = 0; i < n; ++i)
        if (const xcb_window_t found = search(children[i], pid, wmClass, depth + 1))
            return found;
    return XCB_NONE;
}

xcb_window_t XPing::find(uint32_t pid, const std::string &wmClass)
{
    return search(root_, pid, wmClass, 0);
}

void XPing::ping(xcb_window_t window, uint32_t number)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols_;
    event.data.data32[0] = ping_;
    event.data.data32[1] = number;
    event.data.data32[2] = window;
    // No mask: the event goes to the client that made the window.
    xcb_send_event(connection_.get(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(connection_.get());
}

bool XPing::drain(xcb_window_t window, const std::function<void(uint32_t)> &answer)
{
    xcb_connection_t *c = connection_.get();
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(c)}) {
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            continue;
        const auto *m = reinterpret_cast<const xcb_client_message_event_t *>(event.get());
        if (m->window == root_ && m->format == 32 && m->type == protocols_ && m->data.data32[0] == ping_
            && m->data.data32[2] == window)
            answer(m->data.data32[1]);
    }
    return !xcb_connection_has_error(c);
}

void XPing::wait(int timeoutMs)
{
    pollfd p{xcb_get_file_descriptor(connection_.get()), POLLIN, 0};
    poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
}
