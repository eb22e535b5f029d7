#pragma once
// KDE Plasma (5.27 and 6) on Wayland, where ordinary clients cannot see other windows: a
// KWin script, loaded through KWin's scripting D-Bus interface, calls back on an object
// this source registers on the session bus whenever a window is activated.
#include "focus/focus_source.h"

class QDBusServiceWatcher;

namespace focus {

class KWinSource : public FocusSource {
    Q_OBJECT
public:
    explicit KWinSource(QObject *parent = nullptr);
    ~KWinSource() override; // unloads the script and removes its file
    bool start(QString *error) override;
    QList<WindowInfo> openWindows() const override { return m_windows; }

    // Called by the script through the D-Bus receiver.
    void reportActivated(const QString &json);
    void reportWindows(const QString &json);
    // Whether a call comes from KWin's own bus connection (sender: its unique name).
    bool isKWin(const QString &sender) const;

private:
    void unload();
    void removeStaleScripts();

    QObject *m_receiver = nullptr;
    QString m_objectPath;
    QString m_pluginName;
    QString m_scriptPath;
    QString m_kwinOwner;
    QDBusServiceWatcher *m_kwinWatcher = nullptr;
    QString m_lastId;
    QList<WindowInfo> m_windows;
    bool m_loaded = false;
    bool m_stopped = false;
};

} // namespace focus
