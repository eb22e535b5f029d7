#pragma once
// The away sources this session has (its display's screen saver and idle time, the
// screen saver services on the session bus, logind on the system bus) feeding one
// AwayState. What cannot start is logged once and left out; the rest still count. With a
// record file, a held away profile is kept there, so that a start after a killed switcher
// puts the keyboard back (or goes on holding when the session is away again).
#include "focus/away_record.h"
#include "focus/away_source.h"
#include "focus/away_state.h"
#include "focus/session.h"

#include <QObject>

#include <memory>
#include <set>
#include <vector>

class QTextStream;

namespace focus {

// The sources for a session whose window source is kind (None: by the environment).
std::vector<std::unique_ptr<AwaySource>> makeAwaySources(SourceKind kind);

class SessionAway : public QObject {
    Q_OBJECT
public:
    // log is not owned and must outlive this. recordPath empty: nothing is kept.
    SessionAway(std::vector<std::unique_ptr<AwaySource>> sources, QTextStream *log, const QString &recordPath = QString(),
                QObject *parent = nullptr);
    ~SessionAway() override;

    AwayState &state() { return m_state; }
    // Takes up what a killed switcher left in the record, then starts each source with the
    // state's idle time, and passes it on whenever it changes. Once every source has told
    // what holds, the state is settled. Call once, after the state has its queries and rules.
    void start();

private:
    void resumeFromRecord();
    void sourceSettled(const AwaySource *source);
    void logLine(const QString &text);

    AwayState m_state;
    std::vector<std::unique_ptr<AwaySource>> m_sources;
    QTextStream *m_log;
    AwayRecordFile m_record;
    QString m_recordError; // the last failure said, so a passing one is said once
    std::set<const AwaySource *> m_unsettled;
    bool m_started = false;
};

} // namespace focus
