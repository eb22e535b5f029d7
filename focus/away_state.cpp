#include "focus/away_state.h"

namespace focus {

void AwayState::setQueries(ProfileQuery front, ProfileQuery current)
{
    m_front = std::move(front);
    m_current = std::move(current);
}

void AwayState::configure(std::optional<int> awayProfile, std::optional<qint64> idleMs)
{
    m_awayProfile = awayProfile;
    if (idleMs != m_idleMs) {
        m_idleMs = idleMs;
        emit idleTimeoutChanged(idleMs);
        // Idle time no longer counts (or counts from another length: the sources say again).
        m_causes.removeIf([](const QPair<const QObject *, AwayCause> &c) { return c.second == AwayCause::Idle; });
    }
    update(QStringLiteral("the rules changed"));
}

void AwayState::watch(AwaySource *source)
{
    connect(source, &AwaySource::away, this, [this, source](AwayCause c) { report(source, c, true); });
    connect(source, &AwaySource::back, this, [this, source](AwayCause c) { report(source, c, false); });
    connect(source, &QObject::destroyed, this, [this, source] {
        m_causes.removeIf([source](const QPair<const QObject *, AwayCause> &c) { return c.first == source; });
    });
}

void AwayState::report(const QObject *from, AwayCause cause, bool away)
{
    const QPair<const QObject *, AwayCause> key(from, cause);
    if (away == m_causes.contains(key))
        return;
    if (away)
        m_causes.append(key);
    else
        m_causes.removeAll(key);
    update(awayCauseText(cause, away));
    if (cause == AwayCause::Sleep && !away)
        emit resumed();
}

void AwayState::release(const QString &why)
{
    if (!m_holding)
        return;
    m_causes.clear();
    m_resuming = false;
    update(why);
}

bool AwayState::canResume(const AwayRecord &record) const
{
    return !m_holding && m_current && m_current() == record.away;
}

bool AwayState::resume(const AwayRecord &record)
{
    if (!canResume(record))
        return false;
    m_holding = true;
    m_resuming = true;
    m_before = record.before;
    m_sent = record.away;
    // The rules may have changed since: another away profile, or none.
    update(QStringLiteral("the switcher started again"));
    return true;
}

void AwayState::settle()
{
    if (!m_resuming)
        return;
    m_resuming = false;
    update(QStringLiteral("the session was not away when the switcher started"));
}

void AwayState::update(const QString &why)
{
    const bool shouldHold = (isAway() || m_resuming) && m_awayProfile;
    if (shouldHold) {
        if (!m_holding) {
            m_holding = true;
            m_before = m_current ? m_current() : std::nullopt;
            m_sent.reset();
        }
        // Sent once per away profile: a second cause, or the same profile read again, sends nothing.
        if (m_sent != m_awayProfile) {
            m_sent = m_awayProfile;
            // Kept before it is sent: killed in between, a later start finds the keyboard
            // on another profile than the record's and leaves it.
            emit holding(AwayRecord{*m_awayProfile, m_before});
            emit wanted(*m_awayProfile, QStringLiteral("away: %1").arg(why));
        }
        return;
    }
    if (!m_holding)
        return;
    m_holding = false;
    m_resuming = false;
    m_sent.reset();
    std::optional<int> back = m_front ? m_front() : std::nullopt;
    if (!back)
        back = m_before;
    m_before.reset();
    if (back)
        emit wanted(*back, QStringLiteral("back: %1").arg(why));
    // Only once the way back was sent: killed before it, the record still says what to do.
    emit holdEnded();
}

} // namespace focus
