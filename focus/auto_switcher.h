#pragma once
// The core of `r5ctl autoswitch`: follows the window in front and sets the keyboard's
// profile by the rules file.
#include "focus/focus_source.h"
#include "focus/profile_target.h"
#include "focus/rules.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class QTextStream;

namespace focus {

class AwayState;

class AutoSwitcher : public QObject {
    Q_OBJECT
public:
    // source may be null (nothing can tell the window in front in this session); neither
    // it, the target nor the log is owned, and all must outlive the switcher.
    AutoSwitcher(FocusSource *source, ProfileTarget *target, const QString &rulesPath,
                 QTextStream *log, QObject *parent = nullptr);

    // Reads the rules, starts watching them and starts the source. Without a source, logs
    // idleReason once and stays idle; when the source cannot start, logs its error. False
    // in both cases (the caller decides whether to end). Either way the rules file is
    // watched. Call once.
    bool start(const QString &idleReason = QString());

    // The keyboard came (back), or the machine woke up: the rule of the window in front is
    // applied again, as at a focus change.
    void reapply();

    // A switch the target may manage a moment later is tried again after this long, then
    // twice as long each time up to the last, until it works or another window comes to
    // the front.
    static constexpr int kFirstRetryMs = 100;
    static constexpr int kLongestRetryMs = 2000;
    // The session's away state (not owned, outlives the switcher) is set from the rules
    // (now and at every reload), its wanted profiles are sent like focus switches, and
    // while it holds the away profile a window coming to the front switches nothing. Call
    // after start(), which reads the rules.
    void followAway(AwayState *away);

    const RuleSet &rules() const { return m_rules; }
    // The last window the source reported, if any.
    std::optional<WindowInfo> lastWindow() const { return m_last; }

signals:
    // After a switchTo() call: ok tells whether the target did it.
    void switched(int profile, const focus::WindowInfo &window, bool ok);
    // After the rules were read again because the file changed (or appeared or went away).
    void rulesReloaded();
    // The source went away; the caller decides whether to end (for a service manager to
    // start it again) or to wait.
    void sourceStopped(const QString &why);

private:
    void onActivated(const WindowInfo &window);
    void apply(const WindowInfo &window);
    void retry();
    // again: a retry of the switch that failed last.
    void attempt(const WindowInfo &window, bool again);
    void reloadRules(bool initial);
    void watchRules();
    void logLine(const QString &text);
    void sendForSession(int profile, const QString &why);

    FocusSource *m_source;
    ProfileTarget *m_target;
    QString m_path;
    QTextStream *m_log;
    QFileSystemWatcher m_watcher;
    RuleSet m_rules;
    QByteArray m_rulesText;
    bool m_rulesExisted = false;
    bool m_started = false;
    std::optional<WindowInfo> m_last;
    QTimer m_retry;
    int m_retryMs = kFirstRetryMs;
    AwayState *m_away = nullptr;
};

} // namespace focus
