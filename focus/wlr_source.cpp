#include "focus/wlr_source.h"

#include "focus/wayland_connection.h"
#include "wlr-foreign-toplevel-client.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <algorithm>
#include <cstring>

namespace focus {

namespace {

struct ManagerDeleter {
    void operator()(zwlr_foreign_toplevel_manager_v1 *m) const { zwlr_foreign_toplevel_manager_v1_destroy(m); }
};
struct HandleDeleter {
    void operator()(zwlr_foreign_toplevel_handle_v1 *h) const { zwlr_foreign_toplevel_handle_v1_destroy(h); }
};

constexpr uint32_t kProtocolVersion = 3;

} // namespace

struct WlrSource::Wayland {
    // Destroyed in reverse order: the manager and registry before the display.
    WlDisplay display;
    WlRegistry registry;
    std::unique_ptr<zwlr_foreign_toplevel_manager_v1, ManagerDeleter> manager;
    uint32_t managerName = 0, managerVersion = 0;
};

struct WlrSource::Toplevel {
    WlrSource *source = nullptr;
    std::unique_ptr<zwlr_foreign_toplevel_handle_v1, HandleDeleter> handle;
    // What the compositor sent since the last done, and what holds since then.
    QString pendingAppId, pendingTitle;
    bool pendingActivated = false;
    QString appId, title;
    bool activated = false;
};

// The protocol's C callbacks, forwarding to the source.
struct WlrCallbacks {
    static void global(void *data, wl_registry *, uint32_t name, const char *interface, uint32_t version)
    {
        auto *wl = static_cast<WlrSource::Wayland *>(data);
        if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 && !wl->managerName) {
            wl->managerName = name;
            wl->managerVersion = version;
        }
    }
    static void globalRemove(void *, wl_registry *, uint32_t) {}

    static void toplevel(void *data, zwlr_foreign_toplevel_manager_v1 *, zwlr_foreign_toplevel_handle_v1 *handle)
    {
        auto *source = static_cast<WlrSource *>(data);
        auto t = std::make_unique<WlrSource::Toplevel>();
        t->source = source;
        t->handle.reset(handle);
        zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kHandleListener, t.get());
        source->m_toplevels.push_back(std::move(t));
    }
    static void finished(void *data, zwlr_foreign_toplevel_manager_v1 *)
    {
        static_cast<WlrSource *>(data)->stop(QStringLiteral("the compositor stopped reporting its windows"));
    }

    static void title(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *text)
    {
        static_cast<WlrSource::Toplevel *>(data)->pendingTitle = QString::fromUtf8(text);
    }
    static void appId(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *text)
    {
        static_cast<WlrSource::Toplevel *>(data)->pendingAppId = QString::fromUtf8(text);
    }
    static void outputEnter(void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {}
    static void outputLeave(void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {}
    static void state(void *data, zwlr_foreign_toplevel_handle_v1 *, wl_array *states)
    {
        bool active = false;
        const auto *values = static_cast<const uint32_t *>(states->data);
        for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
            if (values[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)
                active = true;
        static_cast<WlrSource::Toplevel *>(data)->pendingActivated = active;
    }
    static void done(void *data, zwlr_foreign_toplevel_handle_v1 *)
    {
        auto *t = static_cast<WlrSource::Toplevel *>(data);
        t->source->toplevelDone(t);
    }
    static void closed(void *data, zwlr_foreign_toplevel_handle_v1 *)
    {
        auto *t = static_cast<WlrSource::Toplevel *>(data);
        t->source->toplevelClosed(t);
    }
    static void parent(void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *) {}

    static constexpr wl_registry_listener kRegistryListener = {global, globalRemove};
    static constexpr zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {toplevel, finished};
    static constexpr zwlr_foreign_toplevel_handle_v1_listener kHandleListener = {
        title, appId, outputEnter, outputLeave, state, done, closed, parent};
};

WlrSource::WlrSource(QObject *parent) : FocusSource(parent) {}

WlrSource::~WlrSource()
{
    m_toplevels.clear();
    if (m_wl && m_wl->display)
        wl_display_flush(m_wl->display.get());
}

bool WlrSource::start(QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    auto wl = std::make_unique<Wayland>();
    if (!connectWayland(wl->display, wl->registry, &WlrCallbacks::kRegistryListener, wl.get(), error))
        return false;
    if (!wl->managerName)
        return fail(QStringLiteral("the Wayland compositor does not offer zwlr_foreign_toplevel_manager_v1"));
    wl->manager.reset(static_cast<zwlr_foreign_toplevel_manager_v1 *>(wl_registry_bind(
        wl->registry.get(), wl->managerName, &zwlr_foreign_toplevel_manager_v1_interface,
        std::min(wl->managerVersion, kProtocolVersion))));
    zwlr_foreign_toplevel_manager_v1_add_listener(wl->manager.get(), &WlrCallbacks::kManagerListener, this);
    if (wl_display_flush(wl->display.get()) < 0)
        return fail(QStringLiteral("the Wayland connection closed"));
    m_wl = std::move(wl);

    m_notifier = new QSocketNotifier(wl_display_get_fd(m_wl->display.get()), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WlrSource::dispatch);
    // The compositor answers the bind with every toplevel and its state, which tells the
    // window in front now.
    return true;
}

void WlrSource::dispatch()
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

void WlrSource::stop(const QString &why)
{
    if (m_stopped)
        return;
    m_stopped = true;
    if (m_notifier)
        m_notifier->setEnabled(false);
    emit stopped(why);
}

void WlrSource::toplevelDone(Toplevel *t)
{
    const bool gained = t->pendingActivated && !t->activated;
    t->appId = t->pendingAppId;
    t->title = t->pendingTitle;
    t->activated = t->pendingActivated;
    if (!gained)
        return;
    WindowInfo info;
    info.appId = t->appId;
    info.title = t->title;
    // Xwayland windows carry their X11 class as app_id; a Wine program's is game.exe.
    if (info.appId.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        info.exe = info.appId;
    emit activated(info);
}

void WlrSource::toplevelClosed(Toplevel *t)
{
    auto it = std::find_if(m_toplevels.begin(), m_toplevels.end(),
                           [t](const std::unique_ptr<Toplevel> &p) { return p.get() == t; });
    if (it != m_toplevels.end())
        m_toplevels.erase(it);
}

QList<WindowInfo> WlrSource::openWindows() const
{
    QList<WindowInfo> list;
    for (const auto &t : m_toplevels) {
        WindowInfo info;
        info.appId = t->appId;
        info.title = t->title;
        list << info;
    }
    return list;
}

} // namespace focus
