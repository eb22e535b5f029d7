#include "focus/rules.h"

#include "focus/rules_line.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace focus {

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

QString profileText(const std::optional<int> &p)
{
    return p ? QString::number(*p) : QStringLiteral("keep");
}

const char kHeader[] =
    "# Automatic profile switching of the R5 keyboard (r5ctl autoswitch).\n"
    "# One rule per line: NAME = PROFILE, PROFILE from 1 to 10. NAME is an app id, an X11\n"
    "# WM_CLASS or an executable name (game.exe for Wine and Proton), in any case.\n"
    "# default = N applies when no rule matches; default = keep leaves the profile as it is.\n";

QString checkRules(const RuleSet &set)
{
    QSet<QString> names;
    for (const Rule &r : set.rules) {
        const QString n = r.name;
        if (n.isEmpty())
            return QStringLiteral("a rule has no application name");
        if (n != n.trimmed() || n.contains(QLatin1Char('=')) || n.contains(QLatin1Char('#'))
            || n.contains(QLatin1Char('\n')) || n.contains(QLatin1Char('\r')))
            return QStringLiteral("\"%1\" cannot be written as a name in the rules file").arg(n);
        if (n.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("\"default\" is not an application name");
        if (r.profile < kFirstProfile || r.profile > kLastProfile)
            return QStringLiteral("profile %1 for %2 is not one from 1 to 10").arg(r.profile).arg(n);
        if (names.contains(n.toLower()))
            return QStringLiteral("%1 has two rules").arg(n);
        names.insert(n.toLower());
    }
    if (set.defaultProfile && (*set.defaultProfile < kFirstProfile || *set.defaultProfile > kLastProfile))
        return QStringLiteral("default profile %1 is not one from 1 to 10").arg(*set.defaultProfile);
    return QString();
}

} // namespace

QByteArray renderRules(const QByteArray &existing, const RuleSet &set)
{
    QByteArray data = existing;
    const bool bom = data.startsWith("\xEF\xBB\xBF");
    if (bom)
        data.remove(0, 3);
    const QByteArray eol = data.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");

    QHash<QString, const Rule *> wanted;
    for (const Rule &r : set.rules)
        wanted.insert(r.name.toLower(), &r);
    QSet<QString> written;
    bool defaultWritten = false;

    QList<QByteArray> out;
    if (data.isEmpty()) {
        for (const QByteArray &l : QByteArray(kHeader).split('\n'))
            if (!l.isEmpty())
                out << l;
    } else {
        QList<QByteArray> lines = data.split('\n');
        if (lines.last().isEmpty()) // the text ended with a line break
            lines.removeLast();
        for (QByteArray raw : lines) {
            if (raw.endsWith('\r'))
                raw.chop(1);
            const detail::RulesLine line = detail::parseRulesLine(QString::fromUtf8(raw));
            switch (line.kind) {
            case detail::RulesLine::Blank:
            case detail::RulesLine::Bad:
                out << raw;
                break;
            case detail::RulesLine::Default:
                // The first default line takes the new value; later ones never applied.
                if (!defaultWritten) {
                    out << (QStringLiteral("default = ") + profileText(set.defaultProfile) + line.comment).toUtf8();
                    defaultWritten = true;
                }
                break;
            case detail::RulesLine::Rule: {
                const QString key = line.name.toLower();
                const Rule *rule = wanted.value(key);
                if (rule && !written.contains(key)) {
                    out << (rule->name + QStringLiteral(" = ") + QString::number(rule->profile) + line.comment).toUtf8();
                    written.insert(key);
                } else if (!rule && !line.valueOk) {
                    out << raw; // the user's own broken line, never in effect: left for them to fix
                }
                // Otherwise a removed rule, or a later line for a name already written.
                break;
            }
            }
        }
    }
    for (const Rule &r : set.rules)
        if (!written.contains(r.name.toLower()))
            out << (r.name + QStringLiteral(" = ") + QString::number(r.profile)).toUtf8();
    if (!defaultWritten && set.defaultProfile)
        out << (QStringLiteral("default = ") + profileText(set.defaultProfile)).toUtf8();

    QByteArray text = bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const QByteArray &l : out)
        text += l + eol;
    return text;
}

bool writeRules(const QString &path, const RuleSet &set, QString *error)
{
    const QString invalid = checkRules(set);
    if (!invalid.isEmpty())
        return fail(error, invalid);

    // Through a link to the file it names, so the user's link stays a link.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink())
        target = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();

    QByteArray existing;
    QFile current(target);
    const bool existed = current.exists();
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (existed) {
        if (!current.open(QIODevice::ReadOnly))
            return fail(error, QStringLiteral("%1: %2").arg(target, current.errorString()));
        existing = current.readAll();
        current.close();
        permissions = current.permissions();
    }
    const QByteArray text = renderRules(existing, set);

    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("%1: cannot create the folder").arg(folder));
    QTemporaryFile temp(folder + QStringLiteral("/.autoswitch.conf.XXXXXX"));
    if (!temp.open())
        return fail(error, QStringLiteral("%1: %2").arg(folder, temp.errorString()));
    if (temp.write(text) != text.size() || !temp.flush() || ::fsync(temp.handle()) != 0)
        return fail(error, QStringLiteral("%1: %2").arg(target, temp.errorString()));
    // Read back what reached the disk before it replaces anything.
    if (!temp.seek(0) || temp.readAll() != text)
        return fail(error, QStringLiteral("%1: the new content did not read back as written").arg(target));
    temp.setPermissions(permissions);
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(error, QStringLiteral("%1: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno))));
    temp.setAutoRemove(false);
    return true;
}

} // namespace focus
