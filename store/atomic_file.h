#pragma once
// Replacing a file so that a crash or a failed write never leaves it half-written or gone:
// the new content goes to a temporary file beside the target, which is then renamed over it.
#include <QString>

class QDateTime;

// Copies source over target atomically. On any failure (source missing or unreadable,
// folder not writable, disk full) target is left exactly as it was, false is returned and
// *error (when given) says why. A replaced file always gets a modification time different
// from the old one, so QSettings objects opened on it afterwards read the new content.
// Write out (sync) a settings object bound to target before the copy, and delete it before
// a new one is opened there: a live object with pending changes shares them with objects
// opened later on the same file, which would write them over the copy.
bool atomicCopy(const QString &source, const QString &target, QString *error = nullptr);

// QSettings keeps the files it has read and reads one again only when its size or
// modification time (in milliseconds) changed. Call after replacing path, with the size and
// time it had before: a replacement that looks the same gets a time one millisecond later,
// so it is not taken for the old content. False when that time could not be set.
bool markReplaced(const QString &path, qint64 oldSize, const QDateTime &oldTime);
