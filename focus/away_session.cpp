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

SessionAway::SessionAway(std::vector<std::unique_ptr<AwaySource>> sources, QTextStream *log, QObject *parent)
    : QObject(parent), m_sources(std::move(sources)), m_log(log)
{
}

SessionAway::~SessionAway()
{
    // The sources go first: what they say on the way out must not reach a state half gone.
    m_sources.clear();
}

void SessionAway::start()
{
    for (auto it = m_sources.begin(); it != m_sources.end();) {
        AwaySource *source = it->get();
        m_state.watch(source);
        connect(source, &AwaySource::stopped, this, [this, source](const QString &why) {
            logLine(QStringLiteral("%1 stopped: %2").arg(source->name(), why));
        });
        connect(source, &AwaySource::notice, this, [this](const QString &text) { logLine(text); });
        source->setIdleTimeout(m_state.idleTimeout());
        QString error;
        if (!source->start(&error)) {
            logLine(QStringLiteral("away: %1 cannot be followed: %2").arg(source->name(), error));
            it = m_sources.erase(it);
            continue;
        }
        logLine(QStringLiteral("away: follows %1").arg(source->name()));
        connect(&m_state, &AwayState::idleTimeoutChanged, source, &AwaySource::setIdleTimeout);
        ++it;
    }
}

void SessionAway::logLine(const QString &text)
{
    if (m_log)
        *m_log << text << Qt::endl;
}

} // namespace focus
