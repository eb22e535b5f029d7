#pragma once
// The X side of the ping probe: finds a program's top-level window, sends it
// _NET_WM_PING messages and hears the answers, which a client sends back to the root
// window. No window manager is needed: the client answers the pinger, whoever it is.

#include "xcb_ptr.h"

#include <cstdint>
#include <functional>
#include <string>

class XPing
{
public:
    // Connects to $DISPLAY and listens on the root for answers.
    bool open(std::string *error);

    // A viewable window that lists _NET_WM_PING in its WM_PROTOCOLS and whose _NET_WM_PID
    // is pid (when pid > 0) and whose WM_CLASS instance or class is wmClass (when not
    // empty); searched through the whole tree, so a window manager's frames do not hide
    // it. XCB_NONE when there is none (yet).
    xcb_window_t find(uint32_t pid, const std::string &wmClass);
    // Whether window lists _NET_WM_PING in its WM_PROTOCOLS.
    bool listsPing(xcb_window_t window);

    // Sends window a ping carrying number in its timestamp field.
    void ping(xcb_window_t window, uint32_t number);
    // Handles the events that have arrived: answer(number) for each answer from window.
    // False once the connection is lost.
    bool drain(xcb_window_t window, const std::function<void(uint32_t)> &answer);
    // Waits until an event arrives or timeoutMs pass.
    void wait(int timeoutMs);

private:
    xcb_atom_t atom(const char *name);
    xcb_window_t search(xcb_window_t window, uint32_t pid, const std::string &wmClass, int depth);
    bool matches(xcb_window_t window, uint32_t pid, const std::string &wmClass);

    XcbConnection connection_;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t protocols_ = XCB_NONE;
    xcb_atom_t ping_ = XCB_NONE;
    xcb_atom_t pid_ = XCB_NONE;
};
