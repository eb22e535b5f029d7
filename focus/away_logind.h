#pragma once
// logind on the system bus: the session's Lock and Unlock signals and its LockedHint, and
// the manager's PrepareForSleep, with a delay inhibitor taken while it runs so that the
// away profile reaches the keyboard before the computer sleeps.
#include "focus/away_source.h"
#include "focus/away_sleep_delay.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

namespace focus {

class LogindSource : public AwaySource {
    Q_OBJECT
public:
    explicit LogindSource(QObject *parent = nullptr);
    ~LogindSource() override;
    QString name() const override;
    bool start(QString *error) override;

    // Whether a delay inhibitor is held now (for tests).
    bool holdsSleepDelay() const { return m_delay.held(); }

private slots:
    void onPrepareForSleep(bool sleeping);
    void onLock();
    void onUnlock();
    void onPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);
    void onOwnerChanged(const QString &service, const QString &oldOwner, const QString &newOwner);

private:
    QString findSession(QString *error) const;
    void takeSleepDelay();
    void readLockedHint();
    void setLocked(bool locked);
    void setSleeping(bool sleeping);

    QDBusConnection m_bus;
    QString m_session; // object path; empty when this process is in no session
    SleepDelay m_delay;
    bool m_locked = false, m_sleeping = false, m_asking = false;
};

} // namespace focus
