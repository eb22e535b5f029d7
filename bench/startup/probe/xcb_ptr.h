#pragma once
// Ownership of the xcb handles the probe uses: the connection and the replies xcb
// allocates with malloc.

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

struct XcbFree {
    void operator()(void *p) const { std::free(p); }
};

// A reply or event from xcb, freed with free().
template <typename T>
using XcbPtr = std::unique_ptr<T, XcbFree>;

struct XcbDisconnect {
    void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
};

using XcbConnection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;
