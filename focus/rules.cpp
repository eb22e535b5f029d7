#include "focus/rules.h"

#include "focus/bus_names.h"
#include "focus/rules_line.h"

#include <QDir>
#include <QHash>
#include <QLocale>

namespace focus {

namespace detail {

std::optional<int> parseProfile(const QString &value)
{
    if (value.isEmpty() || value.size() > 3)
        return std::nullopt;
    for (QChar c : value)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int n = value.toInt();
    if (n < kFirstProfile || n > kLastProfile)
        return std::nullopt;
    return n;
}

std::optional<qint64> parseMinutes(const QString &value)
{
    // Plain decimals only: no sign, exponent or locale's comma, so the file reads the same
    // everywhere. The time is kept to the millisecond.
    const int dot = value.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? value : value.left(dot);
    const QString part = dot < 0 ? QString() : value.mid(dot + 1);
    if (whole.isEmpty() || whole.size() > 5 || (dot >= 0 && (part.isEmpty() || part.size() > 6)))
        return std::nullopt;
    for (const QString *digits : {&whole, &part})
        for (QChar c : *digits)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
    const qint64 ms = qRound64(value.toDouble() * 60000.0);
    if (ms <= 0 || ms > qint64(kLongestAwayAfterMinutes) * 60000)
        return std::nullopt;
    return ms;
}

QString minutesText(qint64 ms)
{
    return QString::number(double(ms) / 60000.0, 'f', QLocale::FloatingPointShortest);
}

RulesLine parseRulesLine(const QString &text)
{
    RulesLine line;
    QString body = text;
    const int hash = body.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        int start = hash;
        while (start > 0 && body.at(start - 1).isSpace())
            --start;
        line.comment = body.mid(start);
        body.truncate(start);
    }
    body = body.trimmed();
    if (body.isEmpty())
        return line;

    const int eq = body.indexOf(QLatin1Char('='));
    if (eq < 0) {
        line.kind = RulesLine::Bad;
        line.problem = QStringLiteral("expected NAME = PROFILE, found \"%1\"").arg(body);
        return line;
    }
    const QString name = body.left(eq).trimmed();
    const QString value = body.mid(eq + 1).trimmed();
    if (name.isEmpty()) {
        line.kind = RulesLine::Bad;
        line.problem = QStringLiteral("no application name before \"=\"");
        return line;
    }
    if (name.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0) {
        line.kind = RulesLine::Default;
        if (value.compare(QLatin1String("keep"), Qt::CaseInsensitive) == 0) {
            line.valueOk = true;
        } else if (const auto p = parseProfile(value)) {
            line.valueOk = true;
            line.profile = p;
        } else {
            line.problem = QStringLiteral("default must be a profile from 1 to 10 or keep, found \"%1\"").arg(value);
        }
        return line;
    }
    const bool off = value.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0;
    if (name.compare(QLatin1String("away"), Qt::CaseInsensitive) == 0) {
        line.kind = RulesLine::Away;
        line.profile = off ? std::nullopt : parseProfile(value);
        line.valueOk = off || line.profile;
        if (!line.valueOk)
            line.problem = QStringLiteral("away must be a profile from 1 to 10 or off, found \"%1\"").arg(value);
        return line;
    }
    if (name.compare(QLatin1String("away-after"), Qt::CaseInsensitive) == 0) {
        line.kind = RulesLine::AwayAfter;
        line.idleMs = off ? std::nullopt : parseMinutes(value);
        line.valueOk = off || line.idleMs;
        if (!line.valueOk)
            line.problem = QStringLiteral("away-after must be a number of minutes above 0 and up to %1 or off, found \"%2\"")
                               .arg(kLongestAwayAfterMinutes).arg(value);
        return line;
    }
    if (const QString why = nameProblem(name); !why.isEmpty()) {
        line.kind = RulesLine::Bad;
        line.problem = why;
        return line;
    }
    line.kind = RulesLine::Rule;
    line.name = name;
    if (const auto p = parseProfile(value)) {
        line.valueOk = true;
        line.profile = p;
    } else {
        line.problem = QStringLiteral("profile \"%1\" for %2 is not one from 1 to 10").arg(value, name);
    }
    return line;
}

QString nameKey(const QString &name)
{
    return name.toCaseFolded();
}

} // namespace detail

QString ruleName(const QString &name)
{
    return name.trimmed();
}

QString nameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("a rule has no application name");
    // The reader splits lines at '\n' and takes a '\r' before it for part of the ending.
    if (name.contains(QLatin1Char('\r')))
        return QStringLiteral("an application name cannot hold a carriage return");
    // Written at the start of a line, the next read would take it for a byte order mark.
    if (name.startsWith(QChar(0xFEFF)))
        return QStringLiteral("an application name cannot start with U+FEFF (a byte order mark)");
    // UTF-8 has no form for it: the file would hold another name.
    if (!name.isValidUtf16())
        return QStringLiteral("an application name cannot hold half of a UTF-16 surrogate pair");
    if (name != ruleName(name) || name.contains(QLatin1Char('=')) || name.contains(QLatin1Char('#'))
        || name.contains(QLatin1Char('\n')))
        return QStringLiteral("\"%1\" cannot be written as a name in the rules file").arg(name);
    for (const char *reserved : {"default", "away", "away-after"})
        if (name.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0)
            return QStringLiteral("\"%1\" is not an application name").arg(QLatin1String(reserved));
    return QString();
}

QString ruleNameFor(const WindowInfo &w)
{
    for (const QString *name : {&w.appId, &w.wmClass, &w.instance, &w.exe}) {
        const QString form = ruleName(*name);
        if (nameProblem(form).isEmpty())
            return form;
    }
    return QString();
}

QString rulesPath()
{
    // The XDG rule: a relative XDG_CONFIG_HOME is invalid and is ignored.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/r5config/autoswitch.conf");
}

RuleSet parseRules(const QByteArray &text)
{
    RuleSet set;
    QByteArray data = text;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    const QList<QByteArray> lines = data.split('\n');
    QHash<QString, int> seen; // name key -> line of the rule that applies
    int defaultLine = 0, awayLine = 0, awayAfterLine = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        QByteArray raw = lines.at(i);
        if (raw.endsWith('\r'))
            raw.chop(1);
        const detail::RulesLine line = detail::parseRulesLine(QString::fromUtf8(raw));
        auto problem = [&](const QString &what) {
            set.problems << QStringLiteral("line %1: %2").arg(number).arg(what);
        };
        switch (line.kind) {
        case detail::RulesLine::Blank:
            break;
        case detail::RulesLine::Bad:
            problem(line.problem);
            break;
        case detail::RulesLine::Default:
            if (!line.valueOk)
                problem(line.problem);
            else if (defaultLine)
                problem(QStringLiteral("a second default line (the one at line %1 applies)").arg(defaultLine));
            else {
                defaultLine = number;
                set.defaultProfile = line.profile;
            }
            break;
        case detail::RulesLine::Away:
            if (!line.valueOk)
                problem(line.problem);
            else if (awayLine)
                problem(QStringLiteral("a second away line (the one at line %1 applies)").arg(awayLine));
            else {
                awayLine = number;
                set.awayProfile = line.profile;
            }
            break;
        case detail::RulesLine::AwayAfter:
            if (!line.valueOk)
                problem(line.problem);
            else if (awayAfterLine)
                problem(QStringLiteral("a second away-after line (the one at line %1 applies)").arg(awayAfterLine));
            else {
                awayAfterLine = number;
                set.awayAfterMs = line.idleMs;
            }
            break;
        case detail::RulesLine::Rule: {
            if (!line.valueOk) {
                problem(line.problem);
                break;
            }
            const QString key = detail::nameKey(line.name);
            if (const int first = seen.value(key)) {
                problem(QStringLiteral("a second rule for %1 (the one at line %2 applies)").arg(line.name).arg(first));
                break;
            }
            seen.insert(key, number);
            set.rules.append(Rule{line.name, *line.profile, number});
            break;
        }
        }
    }
    return set;
}

namespace {

// The window's names in the form rules are compared in, the empty ones left out.
QStringList nameKeys(const WindowInfo &w)
{
    QStringList keys;
    for (const QString *name : {&w.appId, &w.instance, &w.wmClass, &w.exe}) {
        const QString form = ruleName(*name);
        if (!form.isEmpty())
            keys << detail::nameKey(form);
    }
    return keys;
}

} // namespace

bool isConfiguratorWindow(const WindowInfo &w)
{
    // On Wayland the app id is the desktop entry's reverse-DNS name; on X11 the window's
    // class and every process have the program's name.
    const QStringList keys = nameKeys(w);
    return keys.contains(detail::nameKey(QLatin1String(kAppId)))
        || keys.contains(detail::nameKey(QStringLiteral("r5config")));
}

const Rule *matchingRule(const RuleSet &set, const WindowInfo &w)
{
    const QStringList keys = nameKeys(w);
    for (const Rule &rule : set.rules)
        if (keys.contains(detail::nameKey(rule.name)))
            return &rule;
    return nullptr;
}

std::optional<int> profileFor(const RuleSet &set, const WindowInfo &w)
{
    if (isConfiguratorWindow(w))
        return std::nullopt;
    if (const Rule *rule = matchingRule(set, w))
        return rule->profile;
    return set.defaultProfile;
}

QString WindowInfo::displayName() const
{
    for (const QString *name : {&appId, &wmClass, &instance, &exe})
        if (!name->isEmpty())
            return *name;
    return QString();
}

} // namespace focus
