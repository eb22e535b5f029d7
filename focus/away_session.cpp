#include "focus/away_session.h"

#include "focus/away_logind.h"
#include "focus/away_screensaver.h"
#include "focus/away_wayland.h"
#include "focus/away_x11.h"

#include <QTextStream>

namespace focus {

std::vector<std::unique_ptr<AwaySource>> makeAwaySources(SourceKind kind)
{
    static const int registered = qRegisterMetaType<AwayCause>();
    Q_UNUSED(registered);
    std::vector<std::unique_ptr<AwaySource>> sources;
    bool x11 = kind == SourceKind::X11;
    if (kind == SourceKind::None)
        x11 = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariable("XDG_SESSION_TYPE") != QLatin1String("wayland")
            && !qEnvironmentVariableIsEmpty("DISPLAY");
    if (x11)
        sources.push_back(std::make_unique<X11AwaySource>());
    else if (kind != SourceKind::None || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        sources.push_back(std::make_unique<WaylandIdleSource>());
    sources.push_back(std::unique_ptr<AwaySource>(ScreenSaverSource::freedesktop()));
    sources.push_back(std::unique_ptr<AwaySource>(ScreenSaverSource::gnome()));
    sources.push_back(std::make_unique<LogindSource>());
    return sources;
}

namespace {

QString profileLabel(int p)
{
    return QStringLiteral("P%1").arg(p, 2, 10, QLatin1Char('0'));
}

} // namespace

SessionAway::SessionAway(std::vector<std::unique_ptr<AwaySource>> sources, QTextStream *log, const QString &recordPath,
                         QObject *parent)
    : QObject(parent), m_sources(std::move(sources)), m_log(log), m_record(recordPath)
{
    if (recordPath.isEmpty())
        return;
    // Connected directly: the record is on the disk before the away profile is sent, and
    // goes only after the way back was.
    connect(&m_state, &AwayState::holding, this, [this](const AwayRecord &record) {
        QString error;
        if (m_record.write(record, &error)) {
            m_recordError.clear();
        } else if (error != m_recordError) {
            m_recordError = error;
            logLine(QStringLiteral("away: cannot keep the away profile in %1 (a killed switcher leaves it on the "
                                   "keyboard): %2").arg(m_record.path(), error));
        }
    });
    connect(&m_state, &AwayState::holdEnded, this, [this] {
        QString error;
        if (!m_record.remove(&error))
            logLine(QStringLiteral("away: %1").arg(error));
    });
}

SessionAway::~SessionAway()
{
    // The sources go first: what they say on the way out must not reach a state half gone.
    m_sources.clear();
}

void SessionAway::start()
{
    resumeFromRecord();
    for (auto it = m_sources.begin(); it != m_sources.end();) {
        AwaySource *source = it->get();
        m_unsettled.insert(source);
        m_state.watch(source);
        connect(source, &AwaySource::stopped, this, [this, source](const QString &why) {
            logLine(QStringLiteral("%1 stopped: %2").arg(source->name(), why));
        });
        connect(source, &AwaySource::notice, this, [this](const QString &text) { logLine(text); });
        connect(source, &AwaySource::settled, this, [this, source] { sourceSettled(source); });
        // A source that stopped tells nothing more.
        connect(source, &AwaySource::stopped, this, [this, source] { sourceSettled(source); });
        source->setIdleTimeout(m_state.idleTimeout());
        QString error;
        if (!source->start(&error)) {
            logLine(QStringLiteral("away: %1 cannot be followed: %2").arg(source->name(), error));
            m_unsettled.erase(source);
            it = m_sources.erase(it);
            continue;
        }
        logLine(QStringLiteral("away: follows %1").arg(source->name()));
        connect(&m_state, &AwayState::idleTimeoutChanged, source, &AwaySource::setIdleTimeout);
        ++it;
    }
    m_started = true;
    sourceSettled(nullptr);
}

void SessionAway::resumeFromRecord()
{
    const AwayRecordFile::Found found = m_record.read();
    if (found.status == AwayRecordFile::Found::None)
        return;
    QString error;
    if (found.status == AwayRecordFile::Found::Refused) {
        const bool removed = m_record.remove(&error);
        logLine(QStringLiteral("away: %1; ignored%2").arg(found.problem, removed ? QStringLiteral(" and removed")
                                                                                  : QStringLiteral(" (%1)").arg(error)));
        return;
    }
    const AwayRecord &record = found.record;
    const QString before = record.before ? profileLabel(*record.before) : QStringLiteral("not known");
    const QString left = QStringLiteral("away: the switcher before this one ended on the away profile %1 (before it: %2)")
                             .arg(profileLabel(record.away), before);
    // Someone changed the profile meanwhile (or the keyboard cannot tell): theirs stands.
    if (!m_state.canResume(record)) {
        if (!m_record.remove(&error))
            logLine(QStringLiteral("away: %1").arg(error));
        logLine(left + QStringLiteral("; the keyboard is not known to be on it now, so its profile is kept"));
        return;
    }
    // Said first: taken up, the hold may end at once (the rules have no away profile now).
    logLine(left + QStringLiteral("; the keyboard is still on it"));
    m_state.resume(record);
}

void SessionAway::sourceSettled(const AwaySource *source)
{
    if (source)
        m_unsettled.erase(source);
    if (m_started && m_unsettled.empty())
        m_state.settle();
}

void SessionAway::logLine(const QString &text)
{
    if (m_log)
        *m_log << text << Qt::endl;
}

} // namespace focus
