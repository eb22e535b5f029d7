#include "window_watch.h"

#include "child.h"

#include <xcb/xtest.h>

#include <algorithm>
#include <cstring>
#include <poll.h>

const char *outcomeName(WindowWatch::Outcome outcome)
{
    switch (outcome) {
    case WindowWatch::Outcome::Settled:
        return "settled";
    case WindowWatch::Outcome::TimedOut:
        return "not-settled";
    case WindowWatch::Outcome::ProgramEnded:
        return "program-ended";
    case WindowWatch::Outcome::WindowGone:
        return "window-gone";
    case WindowWatch::Outcome::ConnectionLost:
        return "x-lost";
    }
    return "unknown";
}

WindowWatch::~WindowWatch()
{
    if (!connection_)
        return;
    if (damage_ != XCB_NONE)
        xcb_damage_destroy(connection_.get(), damage_);
    if (damagedRegion_ != XCB_NONE)
        xcb_xfixes_destroy_region(connection_.get(), damagedRegion_);
    xcb_flush(connection_.get());
}

bool WindowWatch::open(std::string *error)
{
    int screenNumber = 0;
    connection_.reset(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection_.get())) {
        *error = "cannot connect to the X server (DISPLAY)";
        return false;
    }
    xcb_connection_t *c = connection_.get();
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    screen_ = it.data;
    if (!screen_ || (screen_->root_depth != 24 && screen_->root_depth != 32)) {
        *error = "the screen must have a depth of 24 or 32 bits";
        return false;
    }

    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
        *error = "the X server has no DAMAGE extension";
        return false;
    }
    damageEventBase_ = damage->first_event;
    // The extension answers only clients that said which version they speak.
    XcbPtr<xcb_damage_query_version_reply_t> version(
        xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    if (!version) {
        *error = "DAMAGE version query failed";
        return false;
    }
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    XcbPtr<xcb_xfixes_query_version_reply_t> xfixesVersion(
        xfixes && xfixes->present ? xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 2, 0), nullptr)
                                  : nullptr);
    if (!xfixesVersion || xfixesVersion->major_version < 2) {
        *error = "the X server has no XFIXES 2 extension";
        return false;
    }
    damagedRegion_ = xcb_generate_id(c);
    xcb_xfixes_create_region(c, damagedRegion_, 0, nullptr);
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(c, &xcb_test_id);
    hasXTest_ = xtest && xtest->present;

    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    XcbPtr<xcb_generic_error_t> err(
        xcb_request_check(c, xcb_change_window_attributes_checked(c, screen_->root, XCB_CW_EVENT_MASK, &mask)));
    if (err) {
        *error = "cannot listen on the root window";
        return false;
    }
    return true;
}

WindowWatch::Outcome WindowWatch::watch(FrameLog &log, Child &child, double settleMs, double deadlineMs,
                                        double idleSinceMs, bool starting)
{
    starting_ = starting;
    xcb_connection_t *c = connection_.get();
    const int fd = xcb_get_file_descriptor(c);
    for (;;) {
        while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(c)})
            handle(event.get(), log);
        if (xcb_connection_has_error(c))
            return Outcome::ConnectionLost;
        if (!hasWindow() && windowsLost_ > 0 && !starting)
            return Outcome::WindowGone;
        if (!child.running())
            return Outcome::ProgramEnded;
        const double now = nowMs();
        const double quietSince = log.empty() ? idleSinceMs : std::max(idleSinceMs, log.lastChangeMs());
        if (hasWindow() && now - quietSince >= settleMs)
            return Outcome::Settled;
        if (now >= deadlineMs)
            return Outcome::TimedOut;
        // Wake at least every 20 ms to notice the program's end and the quiet spell.
        const double wait = std::min({deadlineMs - now, 20.0, hasWindow() ? settleMs - (now - quietSince) : 20.0});
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, std::max(1, static_cast<int>(wait)));
    }
}

void WindowWatch::handle(xcb_generic_event_t *event, FrameLog &log)
{
    const uint8_t type = event->response_type & 0x7f;
    if (type == damageEventBase_ + XCB_DAMAGE_NOTIFY) {
        const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
        if (notify->drawable != window_ || window_ == XCB_NONE)
            return;
        const double at = nowMs();
        if (firstDamageAtMs_ == 0)
            firstDamageAtMs_ = at;
        // Take the damage away before capturing: paints that land during the capture
        // report again, so the last paint is always captured.
        xcb_connection_t *c = connection_.get();
        xcb_damage_subtract(c, damage_, XCB_NONE, damagedRegion_);
        XcbPtr<xcb_xfixes_fetch_region_reply_t> region(
            xcb_xfixes_fetch_region_reply(c, xcb_xfixes_fetch_region(c, damagedRegion_), nullptr));
        if (!region)
            capture(at, log);
        else if (region->extents.width > 0 && region->extents.height > 0)
            capture(at, log, &region->extents);
        return;
    }
    switch (type) {
    case XCB_MAP_NOTIFY: {
        const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
        // Ordinary top-level windows only; menus and tooltips are override-redirect.
        if (map->event != screen_->root || map->override_redirect || map->window == window_)
            break;
        ++windowsMapped_;
        if (window_ == XCB_NONE || (starting_ && isLarger(map->window))) {
            mappedAtMs_ = nowMs();
            adopt(map->window, log);
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
        if (configure->window == window_) {
            latestValid_ = false; // moved or resized: the next capture takes it whole
            x_ = configure->x + configure->border_width;
            y_ = configure->y + configure->border_width;
            width_ = configure->width;
            height_ = configure->height;
        }
        break;
    }
    case XCB_UNMAP_NOTIFY:
        if (window_ != XCB_NONE && reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window == window_)
            forget(true);
        break;
    case XCB_DESTROY_NOTIFY:
        // The server frees a destroyed window's Damage object itself.
        if (window_ != XCB_NONE && reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window == window_)
            forget(false);
        break;
    default:
        break;
    }
}

bool WindowWatch::isLarger(xcb_window_t window)
{
    xcb_connection_t *c = connection_.get();
    XcbPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return geometry && static_cast<long>(geometry->width) * geometry->height > static_cast<long>(width_) * height_;
}

void WindowWatch::forget(bool destroyDamage)
{
    if (destroyDamage && damage_ != XCB_NONE)
        xcb_damage_destroy(connection_.get(), damage_);
    damage_ = XCB_NONE;
    window_ = XCB_NONE;
    width_ = height_ = 0;
    latestValid_ = false;
    ++windowsLost_;
}

void WindowWatch::adopt(xcb_window_t window, FrameLog &log)
{
    xcb_connection_t *c = connection_.get();
    if (window_ != XCB_NONE)
        forget(true);
    firstDamageAtMs_ = 0;
    log.clear();
    window_ = window;
    if (!readGeometry()) { // gone already
        forget(false);
        return;
    }
    windowPid_ = readWindowPid();
    damage_ = xcb_generate_id(c);
    xcb_damage_create(c, damage_, window_, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    // What the window showed before the Damage object existed is not reported: capture
    // it once now.
    capture(nowMs(), log);
}

bool WindowWatch::readGeometry()
{
    xcb_connection_t *c = connection_.get();
    XcbPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window_), nullptr));
    XcbPtr<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window_, screen_->root, 0, 0), nullptr));
    if (!geometry || !origin)
        return false;
    x_ = origin->dst_x;
    y_ = origin->dst_y;
    width_ = geometry->width;
    height_ = geometry->height;
    return true;
}

uint32_t WindowWatch::readWindowPid()
{
    xcb_connection_t *c = connection_.get();
    static const char name[] = "_NET_WM_PID";
    XcbPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr));
    if (!atom || atom->atom == XCB_NONE)
        return 0;
    XcbPtr<xcb_get_property_reply_t> property(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window_, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 4)
        return 0;
    uint32_t pid = 0;
    std::memcpy(&pid, xcb_get_property_value(property.get()), sizeof pid);
    return pid;
}

void WindowWatch::capture(double atMs, FrameLog &log, const xcb_rectangle_t *damaged)
{
    xcb_connection_t *c = connection_.get();
    // From the root, where the screen shows the window: without a compositor that is what
    // a user sees, and a window partly off the screen still gives its visible part.
    const int left = std::max(0, x_);
    const int top = std::max(0, y_);
    const int right = std::min<int>(screen_->width_in_pixels, x_ + width_);
    const int bottom = std::min<int>(screen_->height_in_pixels, y_ + height_);
    if (right <= left || bottom <= top) {
        latestValid_ = false;
        Frame nothing; // nothing of it on the screen
        nothing.atMs = atMs;
        log.add(nothing);
        return;
    }
    const bool partial = damaged && latestValid_ && latestLeft_ == left && latestTop_ == top
        && latest_.width == right - left && latest_.height == bottom - top;
    int gl = left, gt = top, gr = right, gb = bottom; // the part to get, on the screen
    if (partial) {
        gl = std::max(left, x_ + damaged->x);
        gt = std::max(top, y_ + damaged->y);
        gr = std::min(right, x_ + damaged->x + damaged->width);
        gb = std::min(bottom, y_ + damaged->y + damaged->height);
        if (gr <= gl || gb <= gt)
            return; // damage outside the visible part
    }
    const int w = gr - gl;
    const int h = gb - gt;
    XcbPtr<xcb_get_image_reply_t> image(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, static_cast<int16_t>(gl), static_cast<int16_t>(gt),
                      static_cast<uint16_t>(w), static_cast<uint16_t>(h), ~0u),
        nullptr));
    if (!image)
        return;
    const int length = xcb_get_image_data_length(image.get());
    // Depth 24 and 32 come as 32 bits a pixel, rows unpadded, on every server this runs on.
    if (length < 0 || static_cast<std::size_t>(length) != static_cast<std::size_t>(w) * h * 4)
        return;
    const auto *src = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image.get()));
    if (!partial) {
        latest_.width = w;
        latest_.height = h;
        latest_.pixels.resize(static_cast<std::size_t>(w) * h);
        latestLeft_ = left;
        latestTop_ = top;
        latestValid_ = true;
    }
    for (int row = 0; row < h; ++row) {
        uint32_t *dst = latest_.pixels.data() + static_cast<std::size_t>(gt - top + row) * latest_.width + (gl - left);
        const uint32_t *from = src + static_cast<std::size_t>(row) * w;
        for (int col = 0; col < w; ++col)
            dst[col] = from[col] & 0x00ffffffu; // the unused byte of a depth-24 pixel is no content
    }
    latest_.atMs = atMs;
    if (partial) {
        const FrameLog::Rect changed{gl - left, gt - top, w, h};
        log.add(latest_, &changed);
    } else {
        log.add(latest_);
    }
}

void WindowWatch::movePointer(int rootX, int rootY)
{
    if (!hasXTest_)
        return;
    xcb_test_fake_input(connection_.get(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen_->root,
                        static_cast<int16_t>(rootX), static_cast<int16_t>(rootY), 0);
    xcb_flush(connection_.get());
}

void WindowWatch::click()
{
    if (!hasXTest_)
        return;
    xcb_test_fake_input(connection_.get(), XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_.get(), XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_.get());
}
