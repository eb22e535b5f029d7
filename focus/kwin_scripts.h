#pragma once
// The copies of the KWin script that switchers leave in the runtime folder. KWin has no call
// that lists loaded scripts, so each copy's file is its record: named after the user, the
// process and a number (r5config-focus-<uid>-<pid>-<n>.js, its plugin name without ".js"),
// it holds the bus name the script calls back on. A switcher killed outright (SIGKILL, a
// crash) leaves its copy loaded in KWin, calling a bus name that is gone on every focus
// change; the next one to start unloads such copies and removes their files.
#include <QList>
#include <QString>

#include <functional>

namespace focus {

// $XDG_RUNTIME_DIR, else the temporary folder.
QString kwinScriptFolder();

// "r5config-focus-<uid>-<pid>-<n>": the plugin name of this process's copy number n.
QString kwinScriptName(qint64 pid, int n);

struct KWinScriptFile {
    QString path;
    QString plugin;  // the file name without ".js"
    qint64 pid = 0;  // the process that loaded it
    QString service; // the bus name its script calls back on ("" if unreadable)
};

// This user's copies in folder (files of other users, even of a lookalike name, are left).
QList<KWinScriptFile> kwinScriptFiles(const QString &folder);

// The copies whose switcher is gone: its process has ended, or the bus name it called back
// on has left the bus (serviceGone), so a later process with the same id is not taken for it.
QList<KWinScriptFile> staleKWinScripts(const QString &folder, const std::function<bool(const QString &)> &serviceGone);

} // namespace focus
