#pragma once
// GNOME Shell on Wayland: the r5config GNOME Shell extension (shipped with the package, to
// be enabled by the user) owns kGnomeFocusService on the session bus and signals each
// focus change; this source listens and asks it for the window in front when it appears.
// Any client may take that name while the extension does not hold it, so only an owner
// that is GNOME Shell's own connection (the owner of org.gnome.Shell) is listened to.
#include "focus/bus_names.h"
#include "focus/focus_source.h"

#include <QDBusContext>

class QDBusServiceWatcher;

namespace focus {

class GnomeSource : public FocusSource, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr const char *kExtensionUuid = kGnomeExtensionUuid;
    static constexpr const char *kLegacyExtensionUuid = kGnomeLegacyExtensionUuid;

    explicit GnomeSource(QObject *parent = nullptr);
    bool start(QString *error) override;
    QList<WindowInfo> openWindows() const override;

private slots:
    void onActivated(const QString &json);

private:
    void ownersChanged();
    void tellRefused(const QString &owner);
    void askFocus();
    void report(const QString &json);

    QDBusServiceWatcher *m_watcher = nullptr;
    QString m_trusted; // the unique name owning both kGnomeFocusService and org.gnome.Shell
    QString m_refused; // the last other owner of kGnomeFocusService told about
    QString m_lastId;
};

} // namespace focus
