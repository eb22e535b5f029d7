#include "store/atomic_file.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

bool atomicCopy(const QString &source, const QString &target, QString *error)
{
    if (source.isEmpty() || target.isEmpty())
        return fail(error, QStringLiteral("empty file name"));
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath()
        && QFileInfo::exists(source))
        return true; // copying a file onto itself changes nothing

    QFile in(source);
    if (!QFileInfo(source).isFile())
        return fail(error, QStringLiteral("%1: not a file").arg(source));
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("%1: %2").arg(source, in.errorString()));

    const QFileInfo before(target);
    const bool existed = before.isFile();
    const qint64 oldSize = before.size();
    const QDateTime oldTime = before.lastModified();

    // QSaveFile writes a temporary file beside the target and renames it over the target
    // on commit; direct writing is never allowed, so a failure leaves the target as it was.
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    // Unbuffered, so a short write (a full disk) shows in the write's own result: a
    // buffered one is flushed at commit, which does not notice a partial flush and would
    // rename a truncated copy over the target.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, QStringLiteral("%1: %2").arg(target, out.errorString()));

    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancelWriting();
            return fail(error, QStringLiteral("%1: %2").arg(source, in.errorString()));
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            const QString why = out.errorString();
            out.cancelWriting();
            return fail(error, QStringLiteral("%1: %2").arg(target, why));
        }
    }
    if (out.size() != in.size()) {
        out.cancelWriting();
        return fail(error, QStringLiteral("%1: the copy is incomplete").arg(target));
    }
    if (!out.commit())
        return fail(error, QStringLiteral("%1: %2").arg(target, out.errorString()));

    if (existed && !markReplaced(target, oldSize, oldTime))
        qDebug() << "atomicCopy:" << target << "replaced, but its time could not be set";
    return true;
}

bool markReplaced(const QString &path, qint64 oldSize, const QDateTime &oldTime)
{
    const QFileInfo after(path);
    if (after.size() != oldSize || after.lastModified() != oldTime)
        return true;
    QFile touched(path);
    return touched.open(QIODevice::Append)
        && touched.setFileTime(oldTime.addMSecs(1), QFileDevice::FileModificationTime);
}
