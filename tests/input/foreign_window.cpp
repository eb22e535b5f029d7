#include "foreign_window.h"

#include <X11/Xlib.h>

struct ForeignWindow::Private {
    Display *display = nullptr;
    Window window = 0;
    int keyPresses = 0;
    int buttonPresses = 0;
};

ForeignWindow::ForeignWindow() : d(std::make_unique<Private>()) {}

ForeignWindow::~ForeignWindow()
{
    close();
}

bool ForeignWindow::open(const QByteArray &display)
{
    d->display = XOpenDisplay(display.constData());
    if (!d->display)
        return false;
    Display *dpy = d->display;
    const int screen = DefaultScreen(dpy);
    d->window = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, unsigned(DisplayWidth(dpy, screen)),
                                    unsigned(DisplayHeight(dpy, screen)), 0, BlackPixel(dpy, screen),
                                    WhitePixel(dpy, screen));
    XSelectInput(dpy, d->window, KeyPressMask | ButtonPressMask | StructureNotifyMask);
    XMapWindow(dpy, d->window);
    XEvent event;
    do
        XWindowEvent(dpy, d->window, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    XSetInputFocus(dpy, d->window, RevertToParent, CurrentTime);
    XSync(dpy, False);
    return true;
}

void ForeignWindow::close()
{
    if (d->display) {
        XCloseDisplay(d->display);
        d->display = nullptr;
    }
}

void ForeignWindow::drain()
{
    if (!d->display)
        return;
    XSync(d->display, False);
    while (XPending(d->display) > 0) {
        XEvent event;
        XNextEvent(d->display, &event);
        if (event.type == KeyPress)
            ++d->keyPresses;
        else if (event.type == ButtonPress)
            ++d->buttonPresses;
    }
}

int ForeignWindow::keyPresses()
{
    drain();
    return d->keyPresses;
}

int ForeignWindow::buttonPresses()
{
    drain();
    return d->buttonPresses;
}
