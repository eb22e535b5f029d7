#include "focus/report_fields.h"

#include <sys/types.h>

#include <cmath>
#include <limits>

namespace focus {

QString reportName(const QJsonValue &value)
{
    const QString name = value.toString();
    return name.isValidUtf16() ? name : QString();
}

qint64 reportPid(const QJsonValue &value)
{
    // JSON numbers are doubles: converting one outside the integer's range is undefined.
    const double pid = value.toDouble();
    if (!(pid >= 1 && pid <= double(std::numeric_limits<pid_t>::max())) || std::floor(pid) != pid)
        return 0;
    return static_cast<qint64>(pid);
}

} // namespace focus
