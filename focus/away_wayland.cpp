#include "focus/away_wayland.h"

#include "ext-idle-notify-client.h"
#include "focus/wayland_connection.h"
#include "kde-idle-client.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace focus {

namespace {

struct SeatDeleter {
    void operator()(wl_seat *s) const { wl_seat_destroy(s); }
};
struct NotifierDeleter {
    void operator()(ext_idle_notifier_v1 *n) const { ext_idle_notifier_v1_destroy(n); }
};
struct NotificationDeleter {
    void operator()(ext_idle_notification_v1 *n) const { ext_idle_notification_v1_destroy(n); }
};
struct KdeIdleDeleter {
    void operator()(org_kde_kwin_idle *i) const { org_kde_kwin_idle_destroy(i); }
};
struct KdeTimeoutDeleter {
    void operator()(org_kde_kwin_idle_timeout *t) const { org_kde_kwin_idle_timeout_release(t); }
};

// Both protocols take the timeout as 32 bits of milliseconds; away-after stays far below.
constexpr qint64 kLongestTimeoutMs = 0xffffffffLL;

} // namespace

struct WaylandIdleSource::Wayland {
    // Destroyed in reverse order: the objects before the registry, the registry before the display.
    WlDisplay display;
    WlRegistry registry;
    uint32_t seatName = 0, extName = 0, kdeName = 0;
    std::unique_ptr<wl_seat, SeatDeleter> seat;
    std::unique_ptr<ext_idle_notifier_v1, NotifierDeleter> ext;
    std::unique_ptr<org_kde_kwin_idle, KdeIdleDeleter> kde;
    std::unique_ptr<ext_idle_notification_v1, NotificationDeleter> notification;
    std::unique_ptr<org_kde_kwin_idle_timeout, KdeTimeoutDeleter> timeout;
};

// The protocols' C callbacks, forwarding to the source.
struct WaylandIdleCallbacks {
    static void global(void *data, wl_registry *, uint32_t name, const char *interface, uint32_t)
    {
        auto *wl = static_cast<WaylandIdleSource::Wayland *>(data);
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !wl->seatName)
            wl->seatName = name;
        else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
            wl->extName = name;
        else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
            wl->kdeName = name;
    }
    static void globalRemove(void *, wl_registry *, uint32_t) {}
    static void idled(void *data, ext_idle_notification_v1 *) { static_cast<WaylandIdleSource *>(data)->setIdle(true); }
    static void resumed(void *data, ext_idle_notification_v1 *) { static_cast<WaylandIdleSource *>(data)->setIdle(false); }
    static void kdeIdle(void *data, org_kde_kwin_idle_timeout *) { static_cast<WaylandIdleSource *>(data)->setIdle(true); }
    static void kdeResumed(void *data, org_kde_kwin_idle_timeout *) { static_cast<WaylandIdleSource *>(data)->setIdle(false); }

    static constexpr wl_registry_listener kRegistry = {global, globalRemove};
    static constexpr ext_idle_notification_v1_listener kNotification = {idled, resumed};
    static constexpr org_kde_kwin_idle_timeout_listener kTimeout = {kdeIdle, kdeResumed};
};

WaylandIdleSource::WaylandIdleSource(QObject *parent) : AwaySource(parent) {}

WaylandIdleSource::~WaylandIdleSource()
{
    if (m_wl) {
        m_wl->notification.reset();
        m_wl->timeout.reset();
        wl_display_flush(m_wl->display.get());
    }
}

QString WaylandIdleSource::name() const
{
    if (m_wl && m_wl->ext)
        return QStringLiteral("the Wayland idle time (ext-idle-notify-v1)");
    if (m_wl && m_wl->kde)
        return QStringLiteral("the Wayland idle time (org_kde_kwin_idle)");
    return QStringLiteral("the Wayland idle time");
}

bool WaylandIdleSource::start(QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    auto wl = std::make_unique<Wayland>();
    if (!connectWayland(wl->display, wl->registry, &WaylandIdleCallbacks::kRegistry, wl.get(), error))
        return false;
    if (!wl->extName && !wl->kdeName)
        return fail(QStringLiteral("the compositor offers neither ext-idle-notify-v1 nor org_kde_kwin_idle"));
    if (!wl->seatName)
        return fail(QStringLiteral("the compositor has no seat"));
    wl->seat.reset(static_cast<wl_seat *>(wl_registry_bind(wl->registry.get(), wl->seatName, &wl_seat_interface, 1)));
    if (wl->extName)
        wl->ext.reset(static_cast<ext_idle_notifier_v1 *>(
            wl_registry_bind(wl->registry.get(), wl->extName, &ext_idle_notifier_v1_interface, 1)));
    else
        wl->kde.reset(static_cast<org_kde_kwin_idle *>(
            wl_registry_bind(wl->registry.get(), wl->kdeName, &org_kde_kwin_idle_interface, 1)));
    m_wl = std::move(wl);
    m_notifier = new QSocketNotifier(wl_display_get_fd(m_wl->display.get()), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WaylandIdleSource::dispatch);
    watch();
    // The compositor counts idle time afresh for a new watch: there is nothing to wait for.
    QMetaObject::invokeMethod(this, &WaylandIdleSource::markSettled, Qt::QueuedConnection);
    return true;
}

void WaylandIdleSource::setIdleTimeout(std::optional<qint64> ms)
{
    if (ms == m_idleMs)
        return;
    m_idleMs = ms;
    // A new timeout starts counting afresh; whether the user is idle is told anew.
    setIdle(false);
    watch();
}

void WaylandIdleSource::watch()
{
    if (!m_wl || m_stopped)
        return;
    m_wl->notification.reset();
    m_wl->timeout.reset();
    if (m_idleMs) {
        const uint32_t ms = uint32_t(std::clamp<qint64>(*m_idleMs, 1, kLongestTimeoutMs));
        if (m_wl->ext) {
            m_wl->notification.reset(ext_idle_notifier_v1_get_idle_notification(m_wl->ext.get(), ms, m_wl->seat.get()));
            ext_idle_notification_v1_add_listener(m_wl->notification.get(), &WaylandIdleCallbacks::kNotification, this);
        } else {
            m_wl->timeout.reset(org_kde_kwin_idle_get_idle_timeout(m_wl->kde.get(), m_wl->seat.get(), ms));
            org_kde_kwin_idle_timeout_add_listener(m_wl->timeout.get(), &WaylandIdleCallbacks::kTimeout, this);
        }
    }
    if (wl_display_flush(m_wl->display.get()) < 0 && errno != EAGAIN)
        stop(QStringLiteral("the Wayland connection closed"));
}

void WaylandIdleSource::dispatch()
{
    if (m_stopped || !m_wl)
        return;
    wl_display *d = m_wl->display.get();
    if (const QString why = dispatchWayland(d); !why.isEmpty())
        return stop(why);
    // A request the events called for goes out now (unless they ended the source).
    if (!m_stopped)
        wl_display_flush(d);
}

void WaylandIdleSource::setIdle(bool idle)
{
    setCause(AwayCause::Idle, m_idle, idle);
}

void WaylandIdleSource::stop(const QString &why)
{
    if (m_stopped)
        return;
    setIdle(false);
    m_stopped = true;
    if (m_notifier)
        m_notifier->setEnabled(false);
    emit stopped(why);
}

} // namespace focus
