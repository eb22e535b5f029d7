#include "view/keyboard_status.h"

#include <cerrno>

KeyboardStatus::Presence KeyboardStatus::fromAccess(int accessError)
{
    if (accessError == 0)
        return Presence::Connected;
    if (accessError == ENODEV || accessError == ENOENT)
        return Presence::Absent;
    return Presence::Denied;
}

QString KeyboardStatus::presenceName(Presence presence)
{
    switch (presence) {
    case Presence::Connected:
        return QStringLiteral("connected");
    case Presence::Denied:
        return QStringLiteral("denied");
    case Presence::Absent:
        break;
    }
    return QStringLiteral("absent");
}

bool KeyboardStatus::setPresence(Presence now)
{
    if (now == presence)
        return false;
    presence = now;
    firmware.clear();
    layoutMode = -1;
    keyboardMode = -1;
    return true;
}

QVariantMap KeyboardStatus::toMap() const
{
    return {
        {QStringLiteral("state"), presenceName(presence)},
        {QStringLiteral("model"), model},
        {QStringLiteral("firmware"), firmware},
        {QStringLiteral("layoutMode"), layoutMode},
        {QStringLiteral("keyboardMode"), keyboardMode},
        {QStringLiteral("profile"), profile},
        {QStringLiteral("simulated"), simulated},
    };
}

bool KeyboardStatus::operator==(const KeyboardStatus &o) const
{
    return presence == o.presence && model == o.model && firmware == o.firmware && layoutMode == o.layoutMode
        && keyboardMode == o.keyboardMode && profile == o.profile && simulated == o.simulated;
}

QString keyboardWriteSubject(unsigned char code)
{
    switch (code) {
    case 0x02:
        return QStringLiteral("keyboardMode");
    case 0x04:
        return QStringLiteral("sensitivity");
    case 0x08:
        return QStringLiteral("lighting");
    case 0x0C:
    case 0x0D:
        return QStringLiteral("keys");
    case 0x10:
        return QStringLiteral("macro");
    case 0x12:
        return QStringLiteral("picture");
    case 0x13:
        return QStringLiteral("recovery");
    case 0x21:
        return QStringLiteral("profile");
    case 0x30:
        return QStringLiteral("palette");
    default:
        break;
    }
    return QStringLiteral("other");
}
