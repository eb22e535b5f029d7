#pragma once
// GNOME Shell on Wayland: the r5config GNOME Shell extension (shipped with the package, to
// be enabled by the user) owns kGnomeFocusService on the session bus and signals each
// focus change; this source listens and asks it for the window in front when it appears.
#include "focus/bus_names.h"
#include "focus/focus_source.h"

class QDBusServiceWatcher;

namespace focus {

class GnomeSource : public FocusSource {
    Q_OBJECT
public:
    static constexpr const char *kExtensionUuid = kGnomeExtensionUuid;

    explicit GnomeSource(QObject *parent = nullptr);
    bool start(QString *error) override;
    QList<WindowInfo> openWindows() const override;

private slots:
    void onActivated(const QString &json);

private:
    void askFocus();

    QDBusServiceWatcher *m_watcher = nullptr;
    QString m_lastId;
};

} // namespace focus
