#pragma once
// The away sources this session has (its display's screen saver and idle time, the
// screen saver services on the session bus, logind on the system bus) feeding one
// AwayState. What cannot start is logged once and left out; the rest still count.
#include "focus/away_source.h"
#include "focus/away_state.h"
#include "focus/session.h"

#include <QObject>

#include <memory>
#include <vector>

class QTextStream;

namespace focus {

// The sources for a session whose window source is kind (None: by the environment).
std::vector<std::unique_ptr<AwaySource>> makeAwaySources(SourceKind kind);

class SessionAway : public QObject {
    Q_OBJECT
public:
    // log is not owned and must outlive this.
    SessionAway(std::vector<std::unique_ptr<AwaySource>> sources, QTextStream *log, QObject *parent = nullptr);
    ~SessionAway() override;

    AwayState &state() { return m_state; }
    // Starts each source with the state's idle time, and passes it on whenever it changes.
    void start();

private:
    void logLine(const QString &text);

    AwayState m_state;
    std::vector<std::unique_ptr<AwaySource>> m_sources;
    QTextStream *m_log;
};

} // namespace focus
