#pragma once
// What the window knows of the keyboard, as the scene's status display shows it: whether
// it is plugged in and may be opened, and what it last reported of itself.
#include <QString>
#include <QVariantMap>

struct KeyboardStatus {
    enum class Presence { Absent, Denied, Connected };

    Presence presence = Presence::Absent;
    QString model;          // the device table's product name
    QString firmware;       // "01.02"; empty while unknown
    int layoutMode = -1;    // the 80H read's layout mode; -1 unknown
    int keyboardMode = -1;  // first option byte: 0 standard, otherwise gaming; -1 unknown
    int profile = -1;       // current profile from 0; -1 unknown
    bool simulated = false; // a simulated keyboard, not one on USB

    // From a presence check's errno: 0 connected, ENODEV absent, anything else denied.
    static Presence fromAccess(int accessError);
    static QString presenceName(Presence presence);

    // Presence changes clear what the keyboard reported, which a new discovery reads again.
    // True when the presence changed.
    bool setPresence(Presence now);

    // For the scene: state ("connected", "absent", "denied"), model, firmware, layoutMode,
    // keyboardMode, profile, simulated.
    QVariantMap toMap() const;
    bool operator==(const KeyboardStatus &other) const;
    bool operator!=(const KeyboardStatus &other) const { return !(*this == other); }
};

// The name of what a write command carries, for telling the user what was not written.
QString keyboardWriteSubject(unsigned char code);
