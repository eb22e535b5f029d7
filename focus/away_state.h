#pragma once
// Whether the session is away, from every away source together, and which profile the
// keyboard should have for it: the away profile from the moment any source says away;
// when the last one says back, the profile the rules ask for the window in front, else
// the one the keyboard had before. While it holds, what a later start needs to put the
// keyboard back is told (holding()), for a record that outlives a killed switcher.
#include "focus/away_record.h"
#include "focus/away_source.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

namespace focus {

class AwayState : public QObject {
    Q_OBJECT
public:
    using ProfileQuery = std::function<std::optional<int>()>;
    using QObject::QObject;

    // front: the profile the rules ask for the window in front (nullopt: none applies);
    // current: the keyboard's profile now, when known.
    void setQueries(ProfileQuery front, ProfileQuery current);
    // From the rules file; may change at any time, while away too.
    void configure(std::optional<int> awayProfile, std::optional<qint64> idleMs);
    std::optional<qint64> idleTimeout() const { return m_idleMs; }

    // Follows a source's away() and back() (not owned).
    void watch(AwaySource *source);
    // What a source said: cause began (away) or ended, as seen by from.
    void report(const QObject *from, AwayCause cause, bool away);

    bool isAway() const { return !m_causes.isEmpty(); }
    // The away profile is what the keyboard should have now: windows coming to the front
    // switch nothing until the user is back.
    bool holds() const { return m_holding; }
    // The switcher ends: a held away profile is left as on the way back (the rule of the
    // window in front, else the profile from before), so that no start finds the keyboard
    // stuck on it. Nothing when not holding.
    void release(const QString &why);

    // At start, before the sources: what a switcher killed while it held an away profile
    // left. When the keyboard is still on that profile the hold goes on from it, with its
    // profile from before, until settle(). False, and nothing changes, when the keyboard is
    // on another profile (someone changed it meanwhile) or cannot be asked.
    bool resume(const AwayRecord &record);
    bool canResume(const AwayRecord &record) const;
    // The sources have told what holds at start. A hold resumed from a record ends now
    // unless the session is away (still or again): back as on any way back.
    void settle();

signals:
    // Send this profile (why is for the log: "away: the screen saver started").
    void wanted(int profile, const QString &why);
    void idleTimeoutChanged(std::optional<qint64> ms);
    // The computer woke up (with or without an away profile to leave).
    void resumed();
    // An away profile is about to be sent (before wanted()), and what was before it.
    void holding(const focus::AwayRecord &record);
    // Nothing is held any more; the way back was sent (after wanted()).
    void holdEnded();

private:
    void update(const QString &why);

    ProfileQuery m_front, m_current;
    std::optional<int> m_awayProfile;
    std::optional<qint64> m_idleMs;
    QList<QPair<const QObject *, AwayCause>> m_causes; // what holds now, by whom
    bool m_holding = false;
    bool m_resuming = false;     // held from a record until the sources have told
    std::optional<int> m_before; // the keyboard's profile when the away profile was sent
    std::optional<int> m_sent;   // the away profile sent
};

} // namespace focus
