#include "view/session_bus.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

namespace {
const char kAddress[] = "DBUS_SESSION_BUS_ADDRESS";
// A Unix socket that cannot exist: the connection fails at once and quietly.
const char kNoBus[] = "unix:path=/nonexistent/r5config-no-session-bus";
} // namespace

SessionBusGuard::SessionBusGuard()
{
    if (qEnvironmentVariableIsSet(kAddress))
        return;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus")))
        return; // libdbus finds the user's bus there by itself
    active_ = qputenv(kAddress, QByteArray(kNoBus));
}

SessionBusGuard::~SessionBusGuard()
{
    if (active_)
        qunsetenv(kAddress);
}
