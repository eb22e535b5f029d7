#pragma once
// Owning handles for the libwayland-client objects this subsystem uses.
#include <wayland-client.h>

#include <memory>

namespace focus {

struct WlDisplayDeleter {
    void operator()(wl_display *d) const { wl_display_disconnect(d); }
};
struct WlRegistryDeleter {
    void operator()(wl_registry *r) const { wl_registry_destroy(r); }
};
using WlDisplay = std::unique_ptr<wl_display, WlDisplayDeleter>;
using WlRegistry = std::unique_ptr<wl_registry, WlRegistryDeleter>;

} // namespace focus
