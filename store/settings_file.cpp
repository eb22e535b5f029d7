#include "store/settings_file.h"

#include "store/atomic_file.h"
#include "store/data_lock.h"
#include "store/ini_syntax.h"
#include "store/regular_file.h"
#include "store/seen_values.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace store {

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

QString incomplete()
{
    return QStringLiteral("the new content could not be written completely (is the disk full?)");
}

using Content = QMap<QString, QStringList>;

// Every value as a list of texts, the form it has once read back from the file.
Content contentOf(const QSettings &settings)
{
    Content content;
    for (const QString &key : settings.allKeys())
        content.insert(key, SeenValues::flat(settings.value(key)));
    return content;
}

QString shown(const QStringList &value)
{
    const QString text = value.join(QStringLiteral(", "));
    return QLatin1Char('"') + (text.size() > 40 ? text.left(40) + QStringLiteral("...") : text) + QLatin1Char('"');
}

// The first key (in the order QSettings lists them) whose value differs between what was
// meant and what was read back, with both sides.
QString firstDifference(const Content &meant, const Content &got)
{
    auto m = meant.constBegin();
    auto g = got.constBegin();
    while (m != meant.constEnd() || g != got.constEnd()) {
        if (g == got.constEnd() || (m != meant.constEnd() && m.key() < g.key()))
            return QStringLiteral("setting \"%1\" is missing from what was written").arg(m.key());
        if (m == meant.constEnd() || g.key() < m.key())
            return QStringLiteral("setting \"%1\" reads back, with %2, though no such setting was written")
                .arg(g.key(), shown(g.value()));
        if (m.value() != g.value())
            return QStringLiteral("setting \"%1\" reads back as %2 instead of %3")
                .arg(m.key(), shown(g.value()), shown(m.value()));
        ++m;
        ++g;
    }
    return QStringLiteral("it reads back as having a syntax error");
}

// Whether a write of `file` may have been cut short for want of space: it reached the
// process's file-size limit, or its file system has next to no room left.
bool outOfSpace(const QString &file)
{
    struct rlimit limit = {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && QFileInfo(file).size() >= qint64(limit.rlim_cur))
        return true;
    struct statvfs fs = {};
    if (::statvfs(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &fs) != 0)
        return false;
    // Root may use the blocks kept back for it.
    const unsigned long long blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
    return blocks * fs.f_frsize < 64 * 1024;
}

// Why what was written reads back differently; *ofContent is true when the content is to
// blame (not the disk). A syntax error of the old content is the usual cause: QSettings
// reads such a file in its own way and writes back what it read, which reads back as
// something else again.
QString readBackProblem(const Content &meant, const Content &got, const QByteArray &oldContent,
                        const QString &written, bool *ofContent)
{
    *ofContent = true;
    const QString syntax = ini::syntaxProblem(oldContent);
    if (!syntax.isEmpty())
        return QStringLiteral("the file has a syntax error, so it cannot be changed until it is mended or "
                              "replaced: %1").arg(syntax);
    if (outOfSpace(written)) {
        *ofContent = false;
        return incomplete();
    }
    return QStringLiteral("what was written does not read back the same: %1").arg(firstDifference(meant, got));
}

// Copies source to target; *bytes gets what was copied.
bool copyInto(const QString &source, const QString &target, QString *error, const QString &name, QByteArray *bytes)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("%1: cannot be read").arg(name));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, QStringLiteral("%1: %2").arg(name, out.errorString()));
    *bytes = in.readAll();
    if (in.error() != QFileDevice::NoError || out.write(*bytes) != bytes->size())
        return fail(error, QStringLiteral("%1: %2").arg(name, incomplete()));
    return true;
}

// writeSettings; *ofContent is true after a failure when what the file would hold does
// not read back, false for any other failure.
bool writeChecked(const QString &path, const std::function<void(QSettings &)> &edit, QString *error, bool *ofContent)
{
    *ofContent = false;
    if (path.isEmpty())
        return fail(error, QStringLiteral("empty file name"));
    // From reading the old content to the rename, no other program edits this folder: an
    // edit made meanwhile would be lost under ours.
    DataLock lock(path);
    if (!lock.ok())
        return fail(error, lock.error());
    const QString target = resolveTarget(path);
    const QFileInfo before(target);
    if (before.exists() && !before.isSymLink() && before.isFile() && !before.isReadable())
        return fail(error, QStringLiteral("%1: cannot be read").arg(target));

    return replaceFile(path, [&](const QString &temp, QString *why) {
        // The old content first, so keys the edit does not touch are kept.
        QByteArray oldContent;
        if (before.isFile() && !copyInto(target, temp, why, target, &oldContent))
            return false;
        Content meant;
        {
            QSettings settings(temp, QSettings::IniFormat);
            if (edit)
                edit(settings);
            settings.sync();
            // A syntax error in the old content is reported as FormatError even after a
            // good write; the read-back below judges the write itself.
            if (settings.status() == QSettings::AccessError)
                return fail(why, QStringLiteral("%1: cannot be written").arg(target));
            meant = contentOf(settings);
        }
        // QSettings would answer the read-back from its per-process cache, which holds
        // what it meant to write. A later modification time makes it parse the file again.
        {
            QFile touched(temp);
            const QDateTime written = QFileInfo(temp).lastModified();
            if (!touched.open(QIODevice::ReadWrite)
                || !touched.setFileTime(written.addMSecs(1), QFileDevice::FileModificationTime))
                return fail(why, QStringLiteral("%1: cannot be checked").arg(target));
        }
        const QSettings check(temp, QSettings::IniFormat);
        const Content got = contentOf(check); // parses every section, so status covers them all
        if (check.status() != QSettings::NoError || got != meant)
            return fail(why, QStringLiteral("%1: %2")
                                 .arg(target, readBackProblem(meant, got, oldContent, temp, ofContent)));
        return true;
    }, error);
}

} // namespace

bool writeSettings(const QString &path, const std::function<void(QSettings &)> &edit, QString *error)
{
    bool ofContent = false;
    return writeChecked(path, edit, error, &ofContent);
}

bool checkSettingsFile(const QString &path, QString *error)
{
    if (!mayRead(path, error))
        return false;
    if (!QFileInfo(path).isFile())
        return fail(error, QStringLiteral("%1: no such file").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));

    const QString syntax = ini::syntaxError(content);
    if (!syntax.isEmpty())
        return fail(error, QStringLiteral("%1: not an INI file: %2").arg(path, syntax));

    // A copy of its own, so no QSettings object this program holds on path (or its cache)
    // answers for the file, and the trial write below changes nothing of it.
    QTemporaryDir dir;
    if (!dir.isValid())
        return fail(error, QStringLiteral("%1: cannot be checked (%2)").arg(path, dir.errorString()));
    const QString copy = dir.filePath(QStringLiteral("check.ini"));
    {
        QFile out(copy);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
            return fail(error, QStringLiteral("%1: cannot be checked (%2)").arg(path, out.errorString()));
    }
    // Every later write of the file rewrites all of it: one trial write shows whether
    // QSettings can write what it read so that it reads back the same.
    QString why;
    bool ofContent = false;
    if (!writeChecked(copy, [](QSettings &s) { s.setValue(QStringLiteral("check/written"), 1); }, &why, &ofContent)) {
        const QString prefix = copy + QStringLiteral(": ");
        if (why.startsWith(prefix))
            why = why.mid(prefix.size());
        return fail(error, ofContent ? QStringLiteral("%1: cannot be taken in: %2").arg(path, why)
                                     : QStringLiteral("%1: cannot be checked: %2").arg(path, why));
    }
    return true;
}

} // namespace store
