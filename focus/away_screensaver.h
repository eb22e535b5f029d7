#pragma once
// A screen locker's service on the session bus: org.freedesktop.ScreenSaver (KDE and
// others) or org.gnome.ScreenSaver (GNOME), whose ActiveChanged(bool) tells when the screen
// locks and unlocks. Asked with GetActive at start and whenever the service (re)appears;
// a service that goes away counts as unlocked.
#include "focus/away_source.h"

#include <QString>

class QDBusServiceWatcher;

namespace focus {

class ScreenSaverSource : public AwaySource {
    Q_OBJECT
public:
    ScreenSaverSource(const QString &service, const QString &path, QObject *parent = nullptr);
    static ScreenSaverSource *freedesktop(QObject *parent = nullptr);
    static ScreenSaverSource *gnome(QObject *parent = nullptr);

    QString name() const override { return m_service; }
    bool start(QString *error) override;

private slots:
    void onActiveChanged(bool active);

private:
    void ask();
    void setActive(bool active);

    QString m_service, m_path;
    QDBusServiceWatcher *m_watcher = nullptr;
    bool m_active = false;
    int m_asked = 0; // answers to GetActive that a signal since then makes old
};

} // namespace focus
