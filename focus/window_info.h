#pragma once
// One window that became active, as far as the platform tells.
#include <QMetaType>
#include <QString>

namespace focus {

struct WindowInfo {
    QString appId;             // Wayland app_id (KWin: the desktop file name); empty on X11
    QString instance, wmClass; // X11 WM_CLASS (instance, class); KWin resourceName/resourceClass
    QString title;             // shown to the user as a hint, never matched
    qint64 pid = 0;            // 0 when the platform does not tell
    QString exe;               // executable base name where known; for Wine/Proton the .exe name

    bool operator==(const WindowInfo &o) const
    {
        return appId == o.appId && instance == o.instance && wmClass == o.wmClass
            && title == o.title && pid == o.pid && exe == o.exe;
    }
    bool operator!=(const WindowInfo &o) const { return !(*this == o); }
    // The name a user would know the application by: app id, else class, else instance, else exe.
    QString displayName() const;
};

} // namespace focus

Q_DECLARE_METATYPE(focus::WindowInfo)
