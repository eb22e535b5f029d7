#pragma once
// Replacing a file so that a crash or a failed write never leaves it half-written or gone:
// the new content goes to a temporary file beside the target, which is then renamed over it.
#include <QString>

// Copies source over target atomically. On any failure (source missing or unreadable,
// folder not writable, disk full) target is left exactly as it was, false is returned and
// *error (when given) says why. A replaced file always gets a modification time different
// from the old one, so QSettings objects opened on it afterwards read the new content.
// Write out (sync) a settings object bound to target before the copy, and delete it before
// a new one is opened there: a live object with pending changes shares them with objects
// opened later on the same file, which would write them over the copy.
bool atomicCopy(const QString &source, const QString &target, QString *error = nullptr);
