#pragma once
// The X side of the probe: finds the program's top-level window (the first one mapped on
// the screen, or a larger one mapped later: a splash or a placeholder gives way), puts a
// Damage object on it and captures the window's pixels at every damage report (only the
// damaged part, patched into the frame before, so the probe stays light while a small
// part animates); moves the pointer and clicks through XTest.

#include "frames.h"
#include "xcb_ptr.h"

#include <xcb/damage.h>
#include <xcb/xfixes.h>

#include <cstdint>
#include <string>

class Child;

class WindowWatch
{
public:
    WindowWatch() = default;
    ~WindowWatch();
    WindowWatch(const WindowWatch &) = delete;
    WindowWatch &operator=(const WindowWatch &) = delete;

    // Connects to $DISPLAY and starts listening for windows mapped on the root: call it
    // before the program starts, so no map is missed.
    bool open(std::string *error);

    enum class Outcome { Settled, TimedOut, ProgramEnded, WindowGone, ConnectionLost };
    // Handles X events until the window is found and no pixel of it has changed for
    // settleMs (counted from idleSinceMs while no frame came), until deadlineMs, or until
    // the program ends. Captured frames go to log. While starting, a window that goes
    // may be followed by another and a larger one mapped later replaces the one timed;
    // afterwards the watch ends (WindowGone) when the window goes, and other windows (a
    // dialog) are left aside.
    Outcome watch(FrameLog &log, Child &child, double settleMs, double deadlineMs, double idleSinceMs,
                  bool starting = false);

    bool hasWindow() const { return window_ != XCB_NONE; }
    xcb_window_t window() const { return window_; }
    double mappedAtMs() const { return mappedAtMs_; }
    double firstDamageAtMs() const { return firstDamageAtMs_; }
    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Top-level windows mapped so far (menus and tooltips left aside).
    int windowsMapped() const { return windowsMapped_; }
    // Windows timed that were unmapped or destroyed since.
    int windowsLost() const { return windowsLost_; }
    // The window's _NET_WM_PID, or 0 when it has none.
    uint32_t windowPid() const { return windowPid_; }
    int screenWidth() const { return screen_ ? screen_->width_in_pixels : 0; }
    int screenHeight() const { return screen_ ? screen_->height_in_pixels : 0; }

    bool canClick() const { return hasXTest_; }
    void movePointer(int rootX, int rootY);
    // Button 1 pressed and released where the pointer is.
    void click();

private:
    void handle(xcb_generic_event_t *event, FrameLog &log);
    void adopt(xcb_window_t window, FrameLog &log);
    bool isLarger(xcb_window_t window);
    void forget(bool destroyDamage);
    // The window's visible part, or only the damaged rectangle of it (window coordinates)
    // when the frame before is still valid.
    void capture(double atMs, FrameLog &log, const xcb_rectangle_t *damaged = nullptr);
    bool readGeometry();
    uint32_t readWindowPid();

    XcbConnection connection_;
    xcb_screen_t *screen_ = nullptr;
    uint8_t damageEventBase_ = 0;
    bool hasXTest_ = false;
    xcb_window_t window_ = XCB_NONE;
    xcb_damage_damage_t damage_ = XCB_NONE;
    xcb_xfixes_region_t damagedRegion_ = XCB_NONE;
    Frame latest_;         // the window's visible part as last captured
    int latestLeft_ = 0;   // where latest_ lies on the screen
    int latestTop_ = 0;
    bool latestValid_ = false;
    double mappedAtMs_ = 0;
    double firstDamageAtMs_ = 0;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    uint32_t windowPid_ = 0;
    bool starting_ = false;
    int windowsMapped_ = 0;
    int windowsLost_ = 0;
};

const char *outcomeName(WindowWatch::Outcome outcome);
