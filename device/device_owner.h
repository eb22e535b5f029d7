#pragma once
// What the device link needs from the object that owns it.
#include <QVariantList>

class DeviceOwner {
public:
    virtual ~DeviceOwner() = default;
    // The keyboard reported a new lighting record by itself (seven values in LED-type
    // order). Called on the listener's thread; the owner must hand the profile write and
    // the scene refresh to the GUI thread, in that order.
    virtual void deviceLightingEvent(const QVariantList &ledType) = 0;
    // A write command's outcome, once its transfer has ended (ok) or failed, or when it was
    // dropped because the link stayed busy. Called on the link's sender thread, or on the
    // caller's for a dropped command; the owner hands it to the GUI thread.
    virtual void deviceWriteDone(unsigned char code, bool ok)
    {
        (void)code;
        (void)ok;
    }
    // The listener found the keyboard gone (its event interface no longer opens). Called on
    // the listener's thread.
    virtual void deviceGone() {}
};
