#pragma once
// Turning automatic switching on or off for login. Where a systemd user manager runs, the
// packaged user unit r5config-autoswitch.service is enabled or disabled (with --now, so it
// also starts or stops at once); elsewhere an XDG autostart entry is written to or removed
// from $XDG_CONFIG_HOME/autostart and the switcher process is started or stopped now.
// External commands run through QProcess with fixed argument lists, never a shell.
#include <QString>
#include <QStringList>

namespace focus {

struct AutostartSetup {
    bool systemdUser = false; // a systemd user manager runs for this user
    QString systemctl;        // the systemctl program
    QString configHome;       // the XDG config folder (autostart/ lies in it)
    QString program;          // the switcher: r5ctl
    QStringList arguments;    // its arguments at login: autoswitch
    // The arguments of the switcher started now, when they differ from the login's: a
    // window on a simulated keyboard starts one on that keyboard for this session only,
    // while what it leaves for the next login stays the plain one. Empty: the login's.
    QStringList sessionArguments;
};

constexpr const char *kAutostartUnit = "r5config-autoswitch.service";
constexpr const char *kAutostartEntry = "r5config-autoswitch.desktop";

// This user's setup: systemd when $XDG_RUNTIME_DIR/systemd/private exists; r5ctl beside
// the running program, else the one on $PATH.
AutostartSetup autostartSetup();

bool setAutostart(bool on, QString *error = nullptr);
bool isAutostartOn();

bool setAutostart(const AutostartSetup &setup, bool on, QString *error = nullptr);
bool isAutostartOn(const AutostartSetup &setup);

// The switcher processes of this user now running (pids): program with the login's
// arguments, or with the ones given.
QList<qint64> runningSwitchers(const AutostartSetup &setup);
QList<qint64> runningSwitchers(const AutostartSetup &setup, const QStringList &arguments);

} // namespace focus
