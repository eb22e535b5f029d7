#pragma once
// Wayland: the idle time, from ext-idle-notify-v1 where the compositor offers it (KWin 5.27,
// sway from 1.8), else org_kde_kwin_idle (sway 1.7 and older wlroots ones, KWin): one
// notification for the timeout on the first seat, which says idled and resumed.
#include "focus/away_source.h"

#include <memory>

class QSocketNotifier;

namespace focus {

class WaylandIdleSource : public AwaySource {
    Q_OBJECT
public:
    explicit WaylandIdleSource(QObject *parent = nullptr);
    ~WaylandIdleSource() override;
    QString name() const override;
    bool start(QString *error) override;
    void setIdleTimeout(std::optional<qint64> ms) override;

    struct Wayland;

private:
    friend struct WaylandIdleCallbacks;
    void dispatch();
    void watch();
    void setIdle(bool idle);
    void stop(const QString &why);

    std::unique_ptr<Wayland> m_wl;
    QSocketNotifier *m_notifier = nullptr;
    std::optional<qint64> m_idleMs;
    bool m_idle = false, m_stopped = false;
};

} // namespace focus
