#include "focus/away_x11.h"

#include "focus/x11_connection.h"

#include <QByteArray>
#include <QMetaObject>
#include <QSocketNotifier>

#include <xcb/screensaver.h>
#include <xcb/sync.h>

#include <cstring>

namespace focus {

namespace {

qint64 fromSync(xcb_sync_int64_t v)
{
    return (qint64(v.hi) << 32) | qint64(v.lo);
}

xcb_sync_int64_t toSync(qint64 v)
{
    return xcb_sync_int64_t{int32_t(v >> 32), uint32_t(v & 0xffffffffu)};
}

// XSync's IDLETIME counter, 0 when the server has none. The list is read by hand: each entry
// is padded to four bytes as a whole, which libxcb's iterator gets wrong (it pads the name).
xcb_sync_counter_t idleTimeCounter(const xcb_sync_list_system_counters_reply_t *list)
{
    const auto *p = reinterpret_cast<const uint8_t *>(xcb_sync_list_system_counters_counters_iterator(list).data);
    const uint8_t *end = reinterpret_cast<const uint8_t *>(list) + sizeof(*list) + size_t(list->length) * 4;
    constexpr size_t kHead = 14; // counter, resolution, name length
    for (uint32_t i = 0; i < list->counters_len && p && p + kHead <= end; ++i) {
        xcb_sync_counter_t counter = 0;
        uint16_t length = 0;
        std::memcpy(&counter, p, 4);
        std::memcpy(&length, p + 12, 2);
        if (p + kHead + length > end)
            break;
        if (QByteArray(reinterpret_cast<const char *>(p + kHead), length) == "IDLETIME")
            return counter;
        p += (kHead + length + 3) & ~size_t(3);
    }
    return 0;
}

} // namespace

struct X11AwaySource::Connection {
    XcbConnection conn;
    xcb_window_t root = 0;
    uint8_t saverEvent = 0, syncEvent = 0;
    bool saver = false, sync = false;
    xcb_sync_counter_t idleCounter = 0;
    // Made once the idle time counts; freed with the connection.
    xcb_sync_alarm_t idleAlarm = 0, activeAlarm = 0;
};

X11AwaySource::X11AwaySource(QObject *parent) : AwaySource(parent) {}

X11AwaySource::~X11AwaySource() = default;

QString X11AwaySource::name() const
{
    QStringList parts;
    if (!m_x || m_x->saver)
        parts << QStringLiteral("the X11 screen saver");
    if (!m_x || m_x->idleCounter)
        parts << QStringLiteral("the X11 idle time");
    return parts.isEmpty() ? QStringLiteral("X11 (neither screen saver nor idle time)") : parts.join(QStringLiteral(" and "));
}

bool X11AwaySource::start(QString *error)
{
    X11Display display = connectX11(error);
    if (!display.conn)
        return false;
    auto x = std::make_unique<Connection>();
    x->conn = std::move(display.conn);
    x->root = display.screen->root;
    xcb_connection_t *c = x->conn.get();

    bool saverOn = false;
    const xcb_query_extension_reply_t *ss = xcb_get_extension_data(c, &xcb_screensaver_id);
    if (ss && ss->present) {
        XcbReply<xcb_screensaver_query_version_reply_t> v(
            xcb_screensaver_query_version_reply(c, xcb_screensaver_query_version(c, 1, 1), nullptr));
        if (v) {
            x->saver = true;
            x->saverEvent = ss->first_event;
            xcb_screensaver_select_input(c, x->root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
            XcbReply<xcb_screensaver_query_info_reply_t> info(
                xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, x->root), nullptr));
            saverOn = info && info->state == XCB_SCREENSAVER_STATE_ON;
        }
    }
    const xcb_query_extension_reply_t *sy = xcb_get_extension_data(c, &xcb_sync_id);
    if (sy && sy->present) {
        XcbReply<xcb_sync_initialize_reply_t> v(xcb_sync_initialize_reply(c, xcb_sync_initialize(c, 3, 1), nullptr));
        XcbReply<xcb_sync_list_system_counters_reply_t> list(
            v ? xcb_sync_list_system_counters_reply(c, xcb_sync_list_system_counters(c), nullptr) : nullptr);
        if (list) {
            x->sync = true;
            x->syncEvent = sy->first_event;
            x->idleCounter = idleTimeCounter(list.get());
        }
    }
    if (!x->saver && !x->idleCounter) {
        if (error)
            *error = QStringLiteral("the X display has neither the MIT-SCREEN-SAVER extension nor XSync's IDLETIME");
        return false;
    }
    xcb_flush(c);
    m_x = std::move(x);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_x->conn.get()), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11AwaySource::drain);
    armAlarms();
    // What holds now, from the event loop once the caller has connected.
    QMetaObject::invokeMethod(this, [this, saverOn] {
        if (saverOn)
            setSaver(true);
        drain();
        markSettled();
    }, Qt::QueuedConnection);
    return true;
}

void X11AwaySource::setIdleTimeout(std::optional<qint64> ms)
{
    if (ms == m_idleMs)
        return;
    m_idleMs = ms;
    if (!ms)
        setIdle(false);
    armAlarms();
}

void X11AwaySource::armAlarms()
{
    if (!m_x || m_stopped || !m_x->idleCounter)
        return;
    xcb_connection_t *c = m_x->conn.get();
    if (!m_idleMs) {
        for (xcb_sync_alarm_t *alarm : {&m_x->idleAlarm, &m_x->activeAlarm})
            if (*alarm) {
                xcb_sync_destroy_alarm(c, *alarm);
                *alarm = 0;
            }
        xcb_flush(c);
        return;
    }
    // Transitions, not comparisons: each fires once per crossing and stays armed.
    auto fill = [this](auto &v, qint64 value, uint32_t test) {
        v.counter = m_x->idleCounter;
        v.valueType = XCB_SYNC_VALUETYPE_ABSOLUTE;
        v.value = toSync(value);
        v.testType = test;
        v.delta = toSync(0);
        v.events = 1;
    };
    const uint32_t mask = XCB_SYNC_CA_COUNTER | XCB_SYNC_CA_VALUE_TYPE | XCB_SYNC_CA_VALUE | XCB_SYNC_CA_TEST_TYPE
        | XCB_SYNC_CA_DELTA | XCB_SYNC_CA_EVENTS;
    auto arm = [&](xcb_sync_alarm_t &alarm, qint64 value, uint32_t test) {
        if (alarm) {
            xcb_sync_change_alarm_value_list_t v{};
            fill(v, value, test);
            xcb_sync_change_alarm_aux(c, alarm, mask, &v);
        } else {
            xcb_sync_create_alarm_value_list_t v{};
            fill(v, value, test);
            alarm = xcb_generate_id(c);
            xcb_sync_create_alarm_aux(c, alarm, mask, &v);
        }
    };
    arm(m_x->idleAlarm, *m_idleMs, XCB_SYNC_TESTTYPE_POSITIVE_TRANSITION);
    arm(m_x->activeAlarm, *m_idleMs - 1, XCB_SYNC_TESTTYPE_NEGATIVE_TRANSITION);
    // A transition is only seen from now on: whether the user is idle already, asked once.
    XcbReply<xcb_sync_query_counter_reply_t> now(
        xcb_sync_query_counter_reply(c, xcb_sync_query_counter(c, m_x->idleCounter), nullptr));
    if (now)
        setIdle(fromSync(now->counter_value) >= *m_idleMs);
    xcb_flush(c);
    // Events that came with the reply wait in xcb's queue, not on the socket.
    QMetaObject::invokeMethod(this, &X11AwaySource::drain, Qt::QueuedConnection);
}

void X11AwaySource::drain()
{
    if (m_stopped || !m_x)
        return;
    while (xcb_generic_event_t *raw = xcb_poll_for_event(m_x->conn.get())) {
        XcbReply<xcb_generic_event_t> event(raw);
        const uint8_t type = event->response_type & 0x7f;
        if (m_x->saver && type == m_x->saverEvent + XCB_SCREENSAVER_NOTIFY) {
            const auto *e = reinterpret_cast<const xcb_screensaver_notify_event_t *>(event.get());
            // Cycle is the saver changing its picture: still on.
            if (e->state == XCB_SCREENSAVER_STATE_ON || e->state == XCB_SCREENSAVER_STATE_OFF)
                setSaver(e->state == XCB_SCREENSAVER_STATE_ON);
        } else if (m_x->sync && type == m_x->syncEvent + XCB_SYNC_ALARM_NOTIFY && m_idleMs) {
            const auto *e = reinterpret_cast<const xcb_sync_alarm_notify_event_t *>(event.get());
            if (e->alarm == m_x->idleAlarm || e->alarm == m_x->activeAlarm)
                setIdle(fromSync(e->counter_value) >= *m_idleMs);
        }
    }
    if (xcb_connection_has_error(m_x->conn.get()))
        stop(QStringLiteral("the connection to the X display closed"));
}

void X11AwaySource::setSaver(bool on)
{
    setCause(AwayCause::ScreenSaver, m_saver, on);
}

void X11AwaySource::setIdle(bool idle)
{
    setCause(AwayCause::Idle, m_idle, idle);
}

void X11AwaySource::stop(const QString &why)
{
    if (m_stopped)
        return;
    setSaver(false);
    setIdle(false);
    m_stopped = true;
    m_notifier->setEnabled(false);
    emit stopped(why);
}

} // namespace focus
