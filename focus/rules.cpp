#include "focus/rules.h"

#include "focus/bus_names.h"
#include "focus/rules_line.h"

#include <QDir>
#include <QHash>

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

} // namespace detail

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
    QHash<QString, int> seen; // lower-case name -> line of the rule that applies
    int defaultLine = 0;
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
        case detail::RulesLine::Rule: {
            if (!line.valueOk) {
                problem(line.problem);
                break;
            }
            const QString key = line.name.toLower();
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

bool isConfiguratorWindow(const WindowInfo &w)
{
    // On Wayland the app id is the desktop entry's reverse-DNS name; on X11 the window's
    // class and every process have the program's name.
    if (w.appId.compare(QLatin1String(kAppId), Qt::CaseInsensitive) == 0)
        return true;
    const QLatin1String self("r5config");
    for (const QString *name : {&w.appId, &w.instance, &w.wmClass, &w.exe})
        if (name->compare(self, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const Rule *matchingRule(const RuleSet &set, const WindowInfo &w)
{
    for (const Rule &rule : set.rules) {
        for (const QString *name : {&w.appId, &w.instance, &w.wmClass, &w.exe})
            if (!name->isEmpty() && name->compare(rule.name, Qt::CaseInsensitive) == 0)
                return &rule;
    }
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
