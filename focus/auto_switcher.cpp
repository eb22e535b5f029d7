#include "focus/auto_switcher.h"

#include "focus/away_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace focus {

namespace {

QString profileLabel(int p)
{
    return QStringLiteral("P%1").arg(p, 2, 10, QLatin1Char('0'));
}

QString describe(const WindowInfo &w)
{
    QStringList parts;
    if (!w.appId.isEmpty())
        parts << QStringLiteral("app id %1").arg(w.appId);
    if (!w.wmClass.isEmpty() || !w.instance.isEmpty())
        parts << QStringLiteral("class %1/%2").arg(w.instance, w.wmClass);
    if (!w.exe.isEmpty())
        parts << QStringLiteral("exe %1").arg(w.exe);
    return parts.isEmpty() ? QStringLiteral("a window without a name") : parts.join(QStringLiteral(", "));
}

} // namespace

AutoSwitcher::AutoSwitcher(FocusSource *source, ProfileTarget *target, const QString &rulesPath,
                           QTextStream *log, QObject *parent)
    : QObject(parent), m_source(source), m_target(target), m_path(QFileInfo(rulesPath).absoluteFilePath()), m_log(log)
{
    qRegisterMetaType<WindowInfo>();
    // Editors save by renaming a new file over the old one, which drops the file from the
    // watch; watching the folder as well catches that, a deletion and a new file.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { reloadRules(false); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { reloadRules(false); });
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &AutoSwitcher::retry);
}

bool AutoSwitcher::start(const QString &idleReason)
{
    if (m_started)
        return m_source != nullptr;
    m_started = true;
    reloadRules(true);
    if (!m_source) {
        logLine(QStringLiteral("cannot tell which window is in front: %1; staying idle")
                    .arg(idleReason.isEmpty() ? QStringLiteral("no source for this session") : idleReason));
        return false;
    }
    connect(m_source, &FocusSource::activated, this, &AutoSwitcher::onActivated);
    connect(m_source, &FocusSource::notice, this, [this](const QString &text) { logLine(text); });
    connect(m_source, &FocusSource::stopped, this, [this](const QString &why) {
        logLine(QStringLiteral("the window source stopped: %1").arg(why));
        emit sourceStopped(why);
    });
    QString error;
    if (!m_source->start(&error)) {
        logLine(QStringLiteral("cannot tell which window is in front: %1").arg(error));
        return false;
    }
    return true;
}

void AutoSwitcher::reapply()
{
    if (m_last)
        apply(*m_last);
}

void AutoSwitcher::onActivated(const WindowInfo &window)
{
    m_last = window;
    apply(window);
}

void AutoSwitcher::apply(const WindowInfo &window)
{
    // Whatever was still being tried was for the window in front before, or for its old rule.
    m_retry.stop();
    m_retryMs = kFirstRetryMs;
    attempt(window, false);
}

void AutoSwitcher::retry()
{
    if (m_last)
        attempt(*m_last, true);
}

void AutoSwitcher::attempt(const WindowInfo &window, bool again)
{
    if (m_away && m_away->holds())
        return; // the away profile stays until the user is back
    const std::optional<int> wanted = profileFor(m_rules, window);
    if (!wanted)
        return;
    const std::optional<int> current = m_target->currentProfile();
    if (current == wanted)
        return;
    const bool ok = m_target->switchTo(*wanted);
    const Rule *rule = matchingRule(m_rules, window);
    const QString why = rule ? QStringLiteral("rule %1 at line %2").arg(rule->name).arg(rule->line)
                             : QStringLiteral("default");
    const QString what = QStringLiteral("%1 for %2 (%3)").arg(profileLabel(*wanted), describe(window), why);
    const QString reason = ok ? QString() : m_target->failureReason();
    const QString because = reason.isEmpty() ? QString() : QStringLiteral(": ") + reason;
    if (ok) {
        logLine(QStringLiteral("switched to %1").arg(what));
    } else if (m_target->worthRetrying()) {
        // Said once; the tries that follow are quiet until one works.
        if (!again)
            logLine(QStringLiteral("could not switch to %1%2; trying again until it works or another window "
                                   "comes to the front").arg(what, because));
        m_retry.start(m_retryMs);
        m_retryMs = std::min(m_retryMs * 2, kLongestRetryMs);
    } else {
        logLine(QStringLiteral("could not switch to %1%2").arg(what, because));
    }
    emit switched(*wanted, window, ok);
}

// --- the session's away state -----------------------------------------------------------

void AutoSwitcher::followAway(AwayState *away)
{
    m_away = away;
    away->setQueries([this] { return m_last ? profileFor(m_rules, *m_last) : std::nullopt; },
                     [this] { return m_target->currentProfile(); });
    connect(away, &AwayState::wanted, this, &AutoSwitcher::sendForSession);
    // After a sleep the keyboard may be on another profile: the rule of the window in front
    // is applied again, whether or not an away profile was in use.
    connect(away, &AwayState::resumed, this, [this] {
        m_target->forgetProfile();
        reapply();
    });
    connect(this, &AutoSwitcher::rulesReloaded, away,
            [this, away] { away->configure(m_rules.awayProfile, m_rules.awayAfterMs); });
    away->configure(m_rules.awayProfile, m_rules.awayAfterMs);
}

void AutoSwitcher::sendForSession(int profile, const QString &why)
{
    if (m_target->currentProfile() == profile)
        return;
    const bool ok = m_target->switchTo(profile);
    if (ok) {
        logLine(QStringLiteral("switched to %1 (%2)").arg(profileLabel(profile), why));
    } else {
        const QString reason = m_target->failureReason();
        logLine(QStringLiteral("could not switch to %1 (%2)%3")
                    .arg(profileLabel(profile), why, reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
    }
    emit switched(profile, m_last.value_or(WindowInfo()), ok);
}

void AutoSwitcher::reloadRules(bool initial)
{
    watchRules();
    const RulesFile file = readRulesFile(m_path);
    if (file.status == RulesFile::Failed) {
        // Keep what applies now rather than dropping every rule over a passing error.
        logLine(QStringLiteral("%1; the rules read before still apply").arg(file.problem));
        return;
    }
    const bool exists = file.status != RulesFile::Missing;
    RuleSet rules = rulesOf(file);
    // A save shows up as several notifications; only a real change is read again.
    if (!initial && exists == m_rulesExisted && file.text == m_rulesText && rules.problems == m_rules.problems)
        return;
    m_rulesExisted = exists;
    m_rulesText = file.text;
    m_rules = std::move(rules);
    if (!exists)
        logLine(QStringLiteral("%1 does not exist: no rules, the profile is kept").arg(m_path));
    if (file.status == RulesFile::Refused)
        logLine(m_rules.problems.value(0));
    else
        for (const QString &problem : m_rules.problems)
            logLine(QStringLiteral("%1 %2; the line is skipped").arg(m_path, problem));
    if (!initial) {
        emit rulesReloaded();
        // A change takes effect at once for the window in front.
        if (m_last)
            apply(*m_last);
    }
}

void AutoSwitcher::watchRules()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    // The folder may not exist yet: watch the nearest one that does, so its creation counts.
    QString watchFolder = folder;
    while (!QFileInfo(watchFolder).isDir() && watchFolder != QDir::rootPath())
        watchFolder = QFileInfo(watchFolder).absolutePath();
    const QStringList dirs = m_watcher.directories();
    for (const QString &d : dirs)
        if (d != watchFolder)
            m_watcher.removePath(d);
    if (!m_watcher.directories().contains(watchFolder))
        m_watcher.addPath(watchFolder);
    if (QFileInfo::exists(m_path) && !m_watcher.files().contains(m_path))
        m_watcher.addPath(m_path);
}

void AutoSwitcher::logLine(const QString &text)
{
    if (!m_log)
        return;
    *m_log << text << Qt::endl;
}

} // namespace focus
