#pragma once
// A source of "the user is away": the session locked, the screen saver on, no input for a
// while, the computer about to sleep. Each one is event-driven like the focus sources: it
// waits on its display's or bus's socket and runs no timers while nothing changes.
#include <QObject>
#include <QString>

#include <optional>

namespace focus {

enum class AwayCause { Lock, ScreenSaver, Idle, Sleep };

// For the log: what happened, "the screen saver started" / "the screen saver ended".
QString awayCauseText(AwayCause cause, bool away);

class AwaySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AwaySource() override;

    // What it follows, for the log ("X11 screen saver and idle time").
    virtual QString name() const = 0;
    // Connects and starts listening; a cause that holds already is reported with away()
    // once the platform tells it. False with *error when the display or bus cannot be used.
    virtual bool start(QString *error) = 0;
    // No input for this long counts as away (nullopt: idle never does). Sources that cannot
    // tell idle time ignore it; one that said idle and is told nullopt says back.
    virtual void setIdleTimeout(std::optional<qint64> ms);
    // Whether what held at start has been told (see settled()).
    bool isSettled() const { return m_settled; }

signals:
    // A cause began or ended. Each cause is reported once per change. Connected directly:
    // when away() returns, whatever it led to has been sent (the sleep source lets the
    // computer sleep then).
    void away(focus::AwayCause cause);
    void back(focus::AwayCause cause);
    // The display or bus went away; nothing more will come (a cause it said holds is
    // reported back first).
    void stopped(const QString &why);
    // Something the log should say once, such as a part that cannot be followed.
    void notice(const QString &text);
    // Once after start(): what held then has been told (away() for each cause that held),
    // or the platform answered nothing. Idle time is not waited for where the display counts
    // it afresh for each new watch.
    void settled();

protected:
    void markSettled();
    // Records that cause now holds (on) or not in state, and says away() or back() when that
    // changed it.
    void setCause(AwayCause cause, bool &state, bool on);

private:
    bool m_settled = false;
};

} // namespace focus

Q_DECLARE_METATYPE(focus::AwayCause)
