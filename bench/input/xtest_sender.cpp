#include "xtest_sender.h"

#include <X11/Xlibint.h>
#include <X11/extensions/xtestproto.h>

struct XTestSender::Private {
    Display *display = nullptr;
    int opcode = 0;
};

XTestSender::XTestSender() : d(std::make_unique<Private>()) {}

XTestSender::~XTestSender()
{
    if (d->display)
        XCloseDisplay(d->display);
}

bool XTestSender::open(const QByteArray &display)
{
    d->display = XOpenDisplay(display.constData());
    int event = 0, error = 0;
    return d->display && XQueryExtension(d->display, "XTEST", &d->opcode, &event, &error);
}

void XTestSender::key(int xKeycode, bool press)
{
    Display *dpy = d->display;
    xXTestFakeInputReq *req;
    LockDisplay(dpy);
    GetReq(XTestFakeInput, req);
    req->reqType = CARD8(d->opcode);
    req->xtReqType = X_XTestFakeInput;
    req->type = CARD8(press ? KeyPress : KeyRelease);
    req->detail = CARD8(xKeycode);
    req->time = CurrentTime;
    req->root = 0;
    req->rootX = 0;
    req->rootY = 0;
    req->deviceid = 0;
    UnlockDisplay(dpy);
    SyncHandle();
    XFlush(dpy);
}
