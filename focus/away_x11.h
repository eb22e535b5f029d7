#pragma once
// X11: the MIT-SCREEN-SAVER extension's notify events (the screen saver on and off, as
// `xset s activate` and `xset s reset` do it), and alarms on XSync's IDLETIME counter for
// the idle time: one when the counter passes the timeout, one when input brings it back.
#include "focus/away_source.h"

#include <memory>

class QSocketNotifier;

namespace focus {

class X11AwaySource : public AwaySource {
    Q_OBJECT
public:
    explicit X11AwaySource(QObject *parent = nullptr);
    ~X11AwaySource() override;
    QString name() const override;
    bool start(QString *error) override;
    void setIdleTimeout(std::optional<qint64> ms) override;

private:
    struct Connection;
    void drain();
    void setSaver(bool on);
    void setIdle(bool idle);
    void armAlarms();
    void stop(const QString &why);

    std::unique_ptr<Connection> m_x;
    QSocketNotifier *m_notifier = nullptr;
    std::optional<qint64> m_idleMs;
    bool m_saver = false, m_idle = false, m_stopped = false;
};

} // namespace focus
