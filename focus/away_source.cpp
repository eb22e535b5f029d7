#include "focus/away_source.h"

namespace focus {

AwaySource::~AwaySource() = default;

void AwaySource::setIdleTimeout(std::optional<qint64>) {}

void AwaySource::markSettled()
{
    if (m_settled)
        return;
    m_settled = true;
    emit settled();
}

void AwaySource::setCause(AwayCause cause, bool &state, bool on)
{
    if (on == state)
        return;
    state = on;
    if (on)
        emit away(cause);
    else
        emit back(cause);
}

QString awayCauseText(AwayCause cause, bool away)
{
    switch (cause) {
    case AwayCause::Lock: return away ? QStringLiteral("the session locked") : QStringLiteral("the session unlocked");
    case AwayCause::ScreenSaver:
        return away ? QStringLiteral("the screen saver started") : QStringLiteral("the screen saver ended");
    case AwayCause::Idle: return away ? QStringLiteral("no input for a while") : QStringLiteral("input again");
    case AwayCause::Sleep:
        return away ? QStringLiteral("the computer is going to sleep") : QStringLiteral("the computer woke up");
    }
    return QString();
}

} // namespace focus
