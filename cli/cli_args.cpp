#include "cli/cli_args.h"

#include "cli/lighting_names.h"

#include <QRegularExpression>

#include <limits>

namespace cli {

namespace {

const char *const kLightingNames[7] = {"type", "brightness", "speed", "direction", "colour", "bl0", "bl1"};

// The lighting options, by the record field they set.
struct LightingOption {
    const char *name;
    int field;
};
const LightingOption kLightingOptions[] = {
    {"--speed", 2}, {"--brightness", 1}, {"--direction", 3}, {"--colour", 4}, {"--color", 4},
};

Request usage(const QString &message)
{
    Request r;
    r.error = kUsage;
    r.message = message;
    return r;
}

// A decimal number within [low, high]. Text that is no number is a bad command line; a
// number outside the range is out of range.
bool number(const QString &text, int low, int high, const QString &what, Request &r, const QString &hint = {})
{
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok, 10);
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!ok && !digits.match(text).hasMatch()) {
        r.error = kUsage;
        r.message = QStringLiteral("%1 must be a number, not \"%2\"").arg(what, text);
        return false;
    }
    if (n < low || n > high) {
        r.error = kOutOfRange;
        r.message = QStringLiteral("%1 must be from %2 to %3, not %4%5").arg(what).arg(low).arg(high).arg(text, hint);
        return false;
    }
    return true;
}

bool count(const QStringList &args, int n, const QString &command, Request &r)
{
    if (args.size() == n)
        return true;
    r = usage(QStringLiteral("%1 takes %2 argument%3; see r5ctl help %1").arg(command).arg(n).arg(n == 1 ? "" : "s"));
    return false;
}

// The seven values of the record, each checked against what the keyboard knows.
void rawLighting(const QStringList &args, Request &r)
{
    std::array<int, 7> record{};
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        record[i] = args.at(i).toInt(&ok, 10);
        if (!ok) {
            r = usage(QStringLiteral("the lighting %1 must be a number, not \"%2\"; see r5ctl help lighting")
                          .arg(QLatin1String(kLightingNames[i]), args.at(i)));
            return;
        }
    }
    if (const QString problem = ledRecordProblem(record); !problem.isEmpty()) {
        r = usage(problem);
        return;
    }
    for (int i = 0; i < 7; ++i)
        r.lighting[i] = record[i];
}

// EFFECT and the options given, in the window's terms.
void namedLighting(const QString &effect, const std::array<std::optional<QString>, 7> &options, Request &r)
{
    const auto type = effectType(effect);
    if (!type) {
        r = usage(QStringLiteral("the keyboard has no effect \"%1\"; the effects are %2")
                      .arg(effect, effectNames().join(QStringLiteral(", "))));
        return;
    }
    r.lighting[0] = *type;
    auto step = [&](const QString &text, int low, int high, const char *what) -> std::optional<int> {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok, 10);
        if (ok && n >= low && n <= high)
            return n;
        r = usage(QStringLiteral("--%1 must be from %2 to %3, the steps of the window's slider, not \"%4\"")
                      .arg(QLatin1String(what)).arg(low).arg(high).arg(text));
        return std::nullopt;
    };
    if (options[2]) {
        const auto s = step(*options[2], kMinSpeedStep, kMaxSpeedStep, "speed");
        if (!s)
            return;
        r.lighting[2] = speedOfStep(*s);
    }
    if (options[1]) {
        const auto s = step(*options[1], 0, kMaxBrightnessStep, "brightness");
        if (!s)
            return;
        r.lighting[1] = brightnessOfStep(*s);
    }
    if (options[3]) {
        const auto d = directionValue(*options[3]);
        if (!d) {
            r = usage(QStringLiteral("--direction must be %1, not \"%2\"")
                          .arg(directionNames().join(QStringLiteral(" or ")), *options[3]));
            return;
        }
        r.lighting[3] = *d;
    }
    if (options[4]) {
        // A name is a colour; which place of the palette holds it only the keyboard knows.
        if (const auto c = colourIndex(*options[4])) {
            r.lighting[4] = *c;
        } else if (const QString name = colourNameOf(*options[4]); !name.isEmpty()) {
            r.colourName = name;
        } else {
            r = usage(QStringLiteral("--colour must be one of %1, or a place of the palette from 0 to 6 (7 is "
                                     "loop), not \"%2\"")
                          .arg(colourNames().join(QStringLiteral(", ")), *options[4]));
            return;
        }
    }
}

} // namespace

Request parseArguments(const QStringList &arguments)
{
    Request r;
    QStringList rest;
    bool optionsDone = false;
    bool help = false;
    std::array<std::optional<QString>, 7> lightingOptions{};
    QString firstLightingOption;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (optionsDone || !a.startsWith(QLatin1Char('-')) || a.size() == 1 || a.at(1).isDigit()) {
            rest << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsDone = true;
        } else if (a == QLatin1String("--simulate")) {
            r.simulate = true;
        } else if (a == QLatin1String("--simulate-shared")) {
            r.simulateShared = true;
        } else if (a == QLatin1String("--json")) {
            r.json = true;
        } else if (a == QLatin1String("--quiet") || a == QLatin1String("-q")) {
            r.quiet = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            help = true;
        } else if (a == QLatin1String("--version")) {
            r.command = Command::Version;
            return r;
        } else {
            const qsizetype eq = a.indexOf(QLatin1Char('='));
            const QString name = eq < 0 ? a : a.left(eq);
            const LightingOption *option = nullptr;
            for (const LightingOption &o : kLightingOptions)
                if (name == QLatin1String(o.name))
                    option = &o;
            if (!option)
                return usage(QStringLiteral("unknown option \"%1\"; see r5ctl --help").arg(a));
            QString value;
            if (eq >= 0)
                value = a.mid(eq + 1);
            else if (i + 1 < arguments.size())
                value = arguments.at(++i);
            else
                return usage(QStringLiteral("%1 needs a value; see r5ctl help lighting").arg(name));
            if (lightingOptions[option->field])
                return usage(QStringLiteral("%1 is given twice").arg(name));
            lightingOptions[option->field] = value;
            if (firstLightingOption.isEmpty())
                firstLightingOption = name;
        }
    }
    if (help) {
        r.command = Command::Help;
        if (!rest.isEmpty() && rest.first() == QLatin1String("help"))
            rest.removeFirst();
        if (!rest.isEmpty()) {
            if (!commandNames().contains(rest.first()))
                return usage(QStringLiteral("unknown command \"%1\"; see r5ctl --help").arg(rest.first()));
            r.helpTopic = rest.first();
        }
        return r;
    }
    if (r.simulate && r.simulateShared)
        return usage(QStringLiteral("--simulate and --simulate-shared name two different keyboards: give one"));
    if (rest.isEmpty())
        return usage(QStringLiteral("no command given; see r5ctl --help"));

    const QString command = rest.takeFirst();
    if (!firstLightingOption.isEmpty() && command != QLatin1String("lighting"))
        return usage(QStringLiteral("%1 belongs to the lighting command").arg(firstLightingOption));
    if (command == QLatin1String("help")) {
        r.command = Command::Help;
        if (rest.size() > 1)
            return usage(QStringLiteral("help takes one command at most"));
        if (!rest.isEmpty()) {
            if (!commandNames().contains(rest.first()))
                return usage(QStringLiteral("unknown command \"%1\"; see r5ctl --help").arg(rest.first()));
            r.helpTopic = rest.first();
        }
    } else if (command == QLatin1String("list")) {
        r.command = Command::List;
        count(rest, 0, command, r);
    } else if (command == QLatin1String("info")) {
        r.command = Command::Info;
        count(rest, 0, command, r);
    } else if (command == QLatin1String("profile")) {
        if (rest.isEmpty()) {
            r.command = Command::ShowProfile;
        } else if (count(rest, 1, command, r)) {
            r.command = Command::SetProfile;
            if (number(rest.at(0), 1, kMaxProfiles, QStringLiteral("the profile"), r))
                r.profile = rest.at(0).toInt();
        }
    } else if (command == QLatin1String("apply") || command == QLatin1String("export")) {
        r.command = command == QLatin1String("apply") ? Command::Apply : Command::Export;
        if (count(rest, 1, command, r)) {
            r.file = rest.at(0);
            if (r.file.isEmpty())
                r = usage(QStringLiteral("%1 needs a file name").arg(command));
        }
    } else if (command == QLatin1String("lighting")) {
        r.command = Command::Lighting;
        if (rest.size() == 7 && firstLightingOption.isEmpty())
            rawLighting(rest, r);
        else if (rest.size() == 1)
            namedLighting(rest.at(0), lightingOptions, r);
        else if (rest.size() == 7)
            r = usage(QStringLiteral("the seven values set every field already; %1 goes with an effect name")
                          .arg(firstLightingOption));
        else
            r = usage(QStringLiteral("lighting takes an effect and options, or the seven values of the lighting "
                                     "record; see r5ctl help lighting"));
    } else if (command == QLatin1String("autoswitch")) {
        r.command = Command::AutoSwitch;
        count(rest, 0, command, r);
    } else if (command == QLatin1String("macro")) {
        r.command = Command::Macro;
        if (count(rest, 2, command, r)) {
            r.file = rest.at(0);
            if (r.file.isEmpty())
                r = usage(QStringLiteral("macro needs a file name"));
            else if (number(rest.at(1), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                            QStringLiteral("the macro slot"), r)) {
                // The range is the installation's hardware definition's, which the
                // command checks: one range in every message.
                r.slot = rest.at(1).toInt();
                r.slotText = rest.at(1);
            } else if (r.error == kOutOfRange) {
                r.error = kOk;
                r.message.clear();
                r.slot = rest.at(1).startsWith(QLatin1Char('-')) ? std::numeric_limits<int>::min()
                                                                 : std::numeric_limits<int>::max();
                r.slotText = rest.at(1);
            }
        }
    } else {
        return usage(QStringLiteral("unknown command \"%1\"; see r5ctl --help").arg(command));
    }
    if (r.error == kOk && r.json && r.command != Command::List && r.command != Command::Info
        && r.command != Command::ShowProfile)
        return usage(QStringLiteral("--json goes with list, info and profile (without N)"));
    return r;
}

} // namespace cli
