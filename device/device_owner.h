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
};
