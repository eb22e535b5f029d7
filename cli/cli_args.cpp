#include "cli/cli_args.h"

namespace cli {

namespace {

const char *const kLightingNames[7] = {"type", "brightness", "speed", "direction", "color", "bl0", "bl1"};

Request usage(const QString &message)
{
    Request r;
    r.error = kUsage;
    r.message = message;
    return r;
}

// A decimal number within [low, high]; anything else sets the request's error.
bool number(const QString &text, int low, int high, const QString &what, Request &r)
{
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok, 10);
    if (!ok || n < low || n > high) {
        r.error = kOutOfRange;
        r.message = QStringLiteral("%1 must be a number from %2 to %3, not \"%4\"").arg(what).arg(low).arg(high).arg(text);
        return false;
    }
    return true;
}

bool count(const QStringList &args, int n, const QString &command, Request &r)
{
    if (args.size() == n)
        return true;
    r = usage(QStringLiteral("%1 takes %2 argument%3; see r5ctl --help").arg(command).arg(n).arg(n == 1 ? "" : "s"));
    return false;
}

} // namespace

Request parseArguments(const QStringList &arguments)
{
    Request r;
    QStringList rest;
    bool optionsDone = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (!optionsDone && a == QLatin1String("--")) {
            optionsDone = true;
        } else if (!optionsDone && a == QLatin1String("--simulate")) {
            r.simulate = true;
        } else if (!optionsDone && a == QLatin1String("--simulate-shared")) {
            r.simulateShared = true;
        } else if (!optionsDone && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            r.command = Command::Help;
            return r;
        } else if (!optionsDone && a == QLatin1String("--version")) {
            r.command = Command::Version;
            return r;
        } else if (!optionsDone && a.startsWith(QLatin1Char('-')) && a.size() > 1 && !a.at(1).isDigit()) {
            return usage(QStringLiteral("unknown option \"%1\"; see r5ctl --help").arg(a));
        } else {
            rest << a;
        }
    }
    if (rest.isEmpty())
        return usage(QStringLiteral("no command given; see r5ctl --help"));

    const QString command = rest.takeFirst();
    if (command == QLatin1String("help")) {
        r.command = Command::Help;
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
        if (count(rest, 7, command, r)) {
            for (int i = 0; i < 7; ++i) {
                if (!number(rest.at(i), 0, 255, QString::fromLatin1(kLightingNames[i]), r))
                    break;
                r.lighting[i] = rest.at(i).toInt();
            }
        }
    } else if (command == QLatin1String("autoswitch")) {
        r.command = Command::AutoSwitch;
        count(rest, 0, command, r);
    } else if (command == QLatin1String("macro")) {
        r.command = Command::Macro;
        if (count(rest, 2, command, r)) {
            r.file = rest.at(0);
            if (r.file.isEmpty())
                r = usage(QStringLiteral("macro needs a file name"));
            else if (number(rest.at(1), 0, kMaxSlot, QStringLiteral("the macro slot"), r))
                r.slot = rest.at(1).toInt();
        }
    } else {
        return usage(QStringLiteral("unknown command \"%1\"; see r5ctl --help").arg(command));
    }
    return r;
}

QString helpText()
{
    return QStringLiteral(
        "Usage: r5ctl [--simulate | --simulate-shared] COMMAND [ARGUMENTS]\n"
        "Reads and changes the settings of the R5 gaming keyboard from scripts and terminals.\n"
        "\n"
        "Commands:\n"
        "  list                  List the keyboards found (USB 04d9:a1cd, both interfaces).\n"
        "  info                  Show the firmware version, the layout mode and the keyboard mode.\n"
        "  profile               Show the keyboard's current profile (1 to 10).\n"
        "  profile N             Switch the keyboard to profile N (1 to the number of profiles).\n"
        "  apply FILE            Send a profile file (.pf or p<n>.bin) to the keyboard's current\n"
        "                        profile: key assignments, lighting record, palette and the five\n"
        "                        user pictures, as far as the file holds them.\n"
        "  lighting T B S D C BL0 BL1\n"
        "                        Set the lighting record: effect type, brightness, speed, direction,\n"
        "                        palette colour and the two backlighting bytes, each 0 to 255.\n"
        "  macro FILE SLOT       Encode a macro file (.bin or .mc) and download it into macro slot\n"
        "                        SLOT (from 0).\n"
        "  export FILE           Read the keyboard's current profile (key assignments, lighting\n"
        "                        record, palette, user pictures) into a profile file.\n"
        "  autoswitch            Switch the keyboard's profile by the application in front, by the\n"
        "                        rules in $XDG_CONFIG_HOME/r5config/autoswitch.conf, until stopped.\n"
        "                        Logs one line per switch.\n"
        "  help                  Show this text.\n"
        "\n"
        "Options:\n"
        "  --simulate            Use a simulated keyboard of this command alone instead of USB devices.\n"
        "  --simulate-shared     Use the simulated keyboard shared with r5config --simulate-shared\n"
        "                        (r5sim, started when none runs).\n"
        "  -h, --help            Show this text.\n"
        "  --version             Show the version.\n"
        "\n"
        "Every setting sent is read back from the keyboard; the command fails when the keyboard\n"
        "does not report it. Like the window, apply, lighting, macro and profile N record what\n"
        "the keyboard took in your profiles and macros ($XDG_DATA_HOME/r5config), and a running\n"
        "window follows; export writes no file but the one given.\n"
        "\n"
        "Exit status:\n"
        "  0  success\n"
        "  1  other failure\n"
        "  2  bad command line\n"
        "  3  no keyboard found, or no permission to use it\n"
        "  4  keyboard busy, not answering, or it did not take the setting\n"
        "  5  file missing, unreadable or not valid\n"
        "  6  value out of range\n"
        "  7  output file, profile or macro cannot be written\n");
}

} // namespace cli
