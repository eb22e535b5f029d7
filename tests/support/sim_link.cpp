#include "sim_link.h"

#include <QMutex>
#include <QStringList>

namespace {
QMutex g_mutex;
QStringList g_lines;
} // namespace

static void capture(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type != QtDebugMsg)
        return;
    QMutexLocker lock(&g_mutex);
    g_lines.append(msg);
}

DebugCapture::DebugCapture()
{
    QMutexLocker lock(&g_mutex);
    g_lines.clear();
    previous_ = qInstallMessageHandler(capture);
}

DebugCapture::~DebugCapture()
{
    qInstallMessageHandler(previous_);
}

QStringList DebugCapture::lines() const
{
    QMutexLocker lock(&g_mutex);
    return g_lines;
}
