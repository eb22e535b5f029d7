// Counts as the user's input to a Wayland compositor that has no input devices (KWin's
// --virtual): org_kde_kwin_idle_timeout's simulate_user_activity, which KWin treats as
// activity on the seat for every idle client. Exit 0 once the compositor has it.
#include "kde-idle-client.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstring>

namespace {

struct Globals {
    wl_seat *seat = nullptr;
    org_kde_kwin_idle *idle = nullptr;
};

void global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *g = static_cast<Globals *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g->seat)
        g->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
        g->idle = static_cast<org_kde_kwin_idle *>(wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
}

void globalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener kListener = {global, globalRemove};

} // namespace

int main()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "idle_poke: no Wayland display\n");
        return 1;
    }
    Globals g;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kListener, &g);
    wl_display_roundtrip(display);
    if (!g.seat || !g.idle) {
        std::fprintf(stderr, "idle_poke: the compositor offers no org_kde_kwin_idle\n");
        return 1;
    }
    org_kde_kwin_idle_timeout *timeout = org_kde_kwin_idle_get_idle_timeout(g.idle, g.seat, 60000);
    org_kde_kwin_idle_timeout_simulate_user_activity(timeout);
    org_kde_kwin_idle_timeout_release(timeout);
    const int rc = wl_display_roundtrip(display) < 0 ? 1 : 0;
    org_kde_kwin_idle_destroy(g.idle);
    wl_seat_destroy(g.seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return rc;
}
