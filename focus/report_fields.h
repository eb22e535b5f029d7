#pragma once
// Fields of the JSON focus reports that the KWin script and the GNOME Shell extension
// send. Any program of the session can send such a report, so each field is checked.
#include <QJsonValue>
#include <QString>

namespace focus {

// A window's name: the string, or "" (not told) for one that is no string or holds half of
// a UTF-16 surrogate pair, which no rules file can hold.
QString reportName(const QJsonValue &value);
// A process id: a whole number from 1 to the largest pid_t, else 0 (not told).
qint64 reportPid(const QJsonValue &value);

} // namespace focus
