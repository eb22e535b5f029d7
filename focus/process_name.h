#pragma once
// The executable name of a process, for matching rules by program.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "focus/window_info.h"

namespace focus {

// The base name of /proc/<pid>/exe (else of argv[0]); for a Wine or Proton process the
// Windows program's .exe base name from its command line. Empty when the process is gone
// or not ours to read.
QString executableName(qint64 pid);

// Fills info.exe from info.pid where the platform gave one; without, a window whose
// instance is a Windows program (game.exe, as Wine and Proton name it) is taken as that.
void completeExecutable(WindowInfo &info);

// The decision itself, from what /proc tells: exePath is the link's target (may be empty),
// argv the command line. Split out so it can be checked without such processes.
QString executableNameFrom(const QString &exePath, const QStringList &argv);

} // namespace focus
