#pragma once
// What the AUTO page works on: the rules file, the switcher's start at login, and the
// applications with windows open now. The switching itself is r5ctl autoswitch's.
#include "focus/focus_source.h"
#include "focus/rules.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

class AutoSwitchHost : public QObject {
    Q_OBJECT
public:
    explicit AutoSwitchHost(QObject *parent = nullptr);
    ~AutoSwitchHost() override;

    // The window runs on the shared simulated keyboard: the switcher it starts now works on
    // that keyboard, for this session only; the login's switcher stays the plain one.
    static void setSimulated(bool simulated);

    // {enabled, rules: [{name, profile}], defaultProfile (0 = keep), awayProfile (0 = off),
    //  awayAfter (minutes, 0 = idle does not count), problems, path,
    //  source (the session's source name), sourceNote (why none, when none)}.
    QVariantMap state();
    // "" on success, else what went wrong, for the user.
    QString setEnabled(bool on);
    // The rules and the default; the away lines stay as the file has them.
    QString saveRules(const QVariantList &rules, int defaultProfile);
    // The away profile (0 = off) and the idle minutes (0 = idle does not count); the rules
    // and the default stay as the file has them.
    QString saveAway(int profile, double minutes);
    // [{name, title}] of the applications with windows open now, the configurator's own
    // left out; each name once, as a rule for it holds it (focus::ruleNameFor).
    QVariantList openApplications();

signals:
    // The rules file changed (another program, an editor), or the list of open windows did.
    void changed();

private:
    void watch();
    // Reads the file, lets edit change what it read, writes it back.
    QString edit(const std::function<void(focus::RuleSet &)> &change);
    void startSource();

    QFileSystemWatcher watcher_;
    std::unique_ptr<focus::FocusSource> source_;
    bool sourceTried_ = false;
};
