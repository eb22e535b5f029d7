#include "focus/x11_source.h"

#include "focus/process_name.h"
#include "focus/x11_connection.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <cstring>

namespace focus {

struct X11Source::Connection {
    XcbConnection conn;
    xcb_window_t root = 0;
    xcb_atom_t activeWindow = 0, clientList = 0, wmPid = 0, wmName = 0, utf8 = 0;

    xcb_atom_t atom(const char *name) const
    {
        XcbReply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
            conn.get(), xcb_intern_atom(conn.get(), 0, std::strlen(name), name), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    // The property's raw bytes; empty when it is missing or the window is gone.
    QByteArray property(xcb_window_t window, xcb_atom_t prop, xcb_atom_t type, uint32_t maxWords = 4096) const
    {
        XcbReply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            conn.get(), xcb_get_property(conn.get(), 0, window, prop, type, 0, maxWords), nullptr));
        if (!r || r->type == XCB_ATOM_NONE)
            return QByteArray();
        const int len = xcb_get_property_value_length(r.get());
        return QByteArray(static_cast<const char *>(xcb_get_property_value(r.get())), len);
    }
};

X11Source::X11Source(QObject *parent) : FocusSource(parent) {}

X11Source::~X11Source() = default;

bool X11Source::start(QString *error)
{
    X11Display display = connectX11(error);
    if (!display.conn)
        return false;
    m_x = std::make_unique<Connection>();
    m_x->conn = std::move(display.conn);
    m_x->root = display.screen->root;
    m_x->activeWindow = m_x->atom("_NET_ACTIVE_WINDOW");
    m_x->clientList = m_x->atom("_NET_CLIENT_LIST");
    m_x->wmPid = m_x->atom("_NET_WM_PID");
    m_x->wmName = m_x->atom("_NET_WM_NAME");
    m_x->utf8 = m_x->atom("UTF8_STRING");

    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_x->conn.get(), m_x->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_x->conn.get());

    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_x->conn.get()), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11Source::drain);
    // The window in front now; reported from the event loop, after the caller connected.
    QMetaObject::invokeMethod(this, [this] { readActive(); drain(); }, Qt::QueuedConnection);
    return true;
}

void X11Source::drain()
{
    if (m_stopped || !m_x)
        return;
    // Replies to the requests readActive() makes can bring events into xcb's own queue,
    // where the socket no longer shows them: poll again until a round finds nothing new.
    for (;;) {
        bool activeChanged = false;
        while (xcb_generic_event_t *raw = xcb_poll_for_event(m_x->conn.get())) {
            XcbReply<xcb_generic_event_t> event(raw);
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto *p = reinterpret_cast<xcb_property_notify_event_t *>(event.get());
                if (p->window == m_x->root && p->atom == m_x->activeWindow)
                    activeChanged = true;
            }
        }
        if (xcb_connection_has_error(m_x->conn.get())) {
            m_stopped = true;
            m_notifier->setEnabled(false);
            emit stopped(QStringLiteral("the connection to the X display closed"));
            return;
        }
        // Several changes read at once count as one: only where focus ended up matters.
        if (!activeChanged)
            return;
        readActive();
    }
}

void X11Source::readActive()
{
    if (m_stopped || !m_x)
        return;
    const QByteArray value = m_x->property(m_x->root, m_x->activeWindow, XCB_ATOM_WINDOW, 1);
    if (value.size() < 4)
        return;
    quint32 window = 0;
    std::memcpy(&window, value.constData(), 4);
    // Window managers set 0 between two windows and may set the same one again.
    if (window == 0 || window == m_lastWindow)
        return;
    m_lastWindow = window;
    emit activated(describe(window));
}

WindowInfo X11Source::describe(quint32 window) const
{
    WindowInfo info;
    // WM_CLASS: instance and class, each ended by a NUL.
    const QByteArray cls = m_x->property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    const QList<QByteArray> parts = cls.split('\0');
    if (parts.size() >= 1)
        info.instance = QString::fromLocal8Bit(parts.at(0));
    if (parts.size() >= 2)
        info.wmClass = QString::fromLocal8Bit(parts.at(1));
    QByteArray title = m_x->property(window, m_x->wmName, m_x->utf8);
    info.title = QString::fromUtf8(title);
    if (title.isEmpty())
        info.title = QString::fromLatin1(m_x->property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
    const QByteArray pid = m_x->property(window, m_x->wmPid, XCB_ATOM_CARDINAL, 1);
    if (pid.size() >= 4) {
        quint32 value = 0;
        std::memcpy(&value, pid.constData(), 4);
        info.pid = value;
    }
    completeExecutable(info);
    return info;
}

QList<WindowInfo> X11Source::openWindows() const
{
    QList<WindowInfo> list;
    if (m_stopped || !m_x)
        return list;
    const QByteArray ids = m_x->property(m_x->root, m_x->clientList, XCB_ATOM_WINDOW);
    for (int i = 0; i + 4 <= ids.size(); i += 4) {
        quint32 window = 0;
        std::memcpy(&window, ids.constData() + i, 4);
        list << describe(window);
    }
    // Events that arrived with these replies wait in xcb's queue, not on the socket.
    QMetaObject::invokeMethod(const_cast<X11Source *>(this), &X11Source::drain, Qt::QueuedConnection);
    return list;
}

} // namespace focus
