// r5ctl's help: one table of commands that the overview and each command's own help read.
#include "cli/cli_args.h"
#include "cli/lighting_names.h"

#include <algorithm>

namespace cli {

namespace {

struct CommandText {
    const char *name;
    const char *synopsis; // after "r5ctl [OPTIONS] "; several forms one per line
    const char *summary;  // for the overview, one line per synopsis line is not needed
    const char *details;  // the command's own help, after the summary
};

const CommandText kCommands[] = {
    {"list", "list", "List the keyboards found (USB 04d9:a1cd, both interfaces).",
     "Text: one line per keyboard, tab-separated: index, product name, command interface,\n"
     "event interface.\n"
     "With --json: {\"keyboards\": [{\"index\": 0, \"product\": \"R5\", \"command\": \"/dev/hidraw3\",\n"
     "\"event\": \"/dev/hidraw4\"}]}; the list is empty (and the exit status 3) when none is found.\n"},
    {"info", "info", "Show the firmware version, the layout mode and the keyboard mode.",
     "Text: \"firmware\", \"layout mode\" and \"keyboard mode\" lines, each name, a tab and the value.\n"
     "With --json: {\"firmware\": \"01.02\", \"layout_mode\": 1, \"keyboard_mode\": \"standard\"};\n"
     "keyboard_mode is \"standard\" or \"gaming\".\n"},
    {"profile", "profile\nprofile N",
     "Show the current profile (1 to 10), or switch to profile N.",
     "Without N: prints the current profile's number, 1 to the number of profiles.\n"
     "With --json: {\"profile\": 3, \"profiles\": 10}.\n"
     "With N (1 to the number of profiles): makes profile N current, as the window's profile\n"
     "bar does (P01 is 1), records the profile's lighting and palette as the keyboard has them,\n"
     "and says \"profile: P03 is now current\".\n"},
    {"apply", "apply FILE",
     "Send a profile file (.pf, p<n>.bin) to the current profile.",
     "Sends the key assignments, lighting record, palette and the five user pictures, as far as\n"
     "the file holds them, and records them in the current profile. A file with any value that\n"
     "is not a whole number from 0 to 255, or an incomplete list, is refused and nothing is sent.\n"},
    {"lighting", "lighting EFFECT [--speed N] [--brightness N] [--direction D] [--colour C]\n"
                 "lighting TYPE BRIGHTNESS SPEED DIRECTION COLOUR BL0 BL1",
     "Set the lighting by the window's names, or the record's seven values.",
     nullptr},
    {"macro", "macro FILE SLOT",
     "Download a macro file (.bin, .mc) into macro slot SLOT (from 1).",
     "Macro slots count from 1, as in the window (\"Macro. 001\" plays from slot 1), up to the\n"
     "number of slots of the installation's hardware definition (HWDef.bin@SLOTS@); a slot\n"
     "outside them is refused with exit status 6. The macro of your library bound to that\n"
     "slot takes the file's actions and play mode. A macro longer than a slot (128 bytes), or\n"
     "one whose lines hold no action, is refused and the slot keeps its macro.\n"},
    {"export", "export FILE",
     "Read the keyboard's current profile into a profile file.",
     "Reads the key assignments, lighting record, palette and user pictures into FILE, which\n"
     "the window's profile import and \"r5ctl apply\" accept. An existing file is replaced only\n"
     "once the new one is complete; no other file is written.\n"},
    {"autoswitch", "autoswitch",
     "Switch the profile by the application in front, until stopped.",
     "Reads the rules in $XDG_CONFIG_HOME/r5config/autoswitch.conf (\"name = profile\" lines,\n"
     "\"default = keep\") and logs one line per switch; see man r5ctl. One runs per user; without\n"
     "a display it exits with status 1. On sway or i3 add \"exec r5ctl autoswitch\" to the config.\n"},
    {"help", "help [COMMAND]", "Show this text, or all about one command.", ""},
};

const CommandText *commandText(const QString &name)
{
    for (const CommandText &c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

QString numbered(int value, const QString &name) { return QStringLiteral("%1 (%2)").arg(name).arg(value); }

// Items joined by separator + blank, wrapped at 90 columns under an indent.
QString wrapped(const QStringList &items, int indent, const QString &separator = QStringLiteral(","))
{
    QString out, line;
    for (int i = 0; i < items.size(); ++i) {
        const QString item = items.at(i) + (i + 1 < items.size() ? separator : QString());
        if (!line.isEmpty() && indent + line.size() + 1 + item.size() > 90) {
            out += line + QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + item;
    }
    return out + line + QLatin1Char('\n');
}

QString lightingNames()
{
    QStringList effects, names, directions;
    for (const EffectName &e : kEffects)
        effects << numbered(e.type, commandLineName(e.name));
    for (const ColourName &c : kColourNames)
        names << QString::fromLatin1(c.name);
    const QStringList colours = QStringLiteral("a place of the palette, 0 to 6 (the swatches from the left), or %1 "
                                               "(%2); or a colour, the place whose colour is close to it: %3")
                                    .arg(QLatin1String(kLoopName))
                                    .arg(kLoopColour)
                                    .arg(names.join(QStringLiteral(", ")))
                                    .split(QLatin1Char(' '));
    for (const ValueName &d : kDirections)
        directions << numbered(d.value, QString::fromLatin1(d.name));
    return QStringLiteral("  effects:      ") + wrapped(effects, 16) + QStringLiteral("  --colour:     ")
           + wrapped(colours, 16, QString()) + QStringLiteral("  --direction:  ") + wrapped(directions, 16)
           + QStringLiteral("  --speed:      %1 (slowest) to %2 (fastest), the window's speed slider\n"
                            "  --brightness: 0 (off) to %3, the window's brightness slider\n")
                 .arg(kMinSpeedStep)
                 .arg(kMaxSpeedStep)
                 .arg(kMaxBrightnessStep);
}

QString lightingDetails()
{
    QStringList colour, direction;
    for (const EffectName &e : kEffects) {
        if (e.colour && e.type < 0x33)
            colour << commandLineName(e.name);
        if (e.direction)
            direction << commandLineName(e.name);
    }
    return QStringLiteral(
               "The first form sets the lighting as the colour page does: EFFECT is a name of its menus\n"
               "or the effect's number, the options take the window's names or numbers; an option left\n"
               "out keeps what the keyboard has. Names may be written in any case, with \"-\", \"_\" or\n"
               "blanks between the words:\n")
           + lightingNames()
           + wrapped((QStringLiteral("The colour is used by the user pictures and by ") + colour.join(QStringLiteral(", "))
                      + QStringLiteral("; the direction by ") + direction.join(QStringLiteral(" and ")) + QLatin1Char('.'))
                         .split(QLatin1Char(' ')),
                     0, QString())
           + QStringLiteral(
               ""
               "The palette is yours (the window's COLOR page changes it; r5ctl does not): a colour name\n"
               "picks the first place of the keyboard's palette whose colour is close to it, whatever its\n"
               "brightness. When none is, nothing is sent, the exit status is 2 and the message lists the\n"
               "palette's places and colours; a place's number always works.\n"
               "\n"
               "The second form sends the lighting record as it stands: TYPE is an effect number,\n"
               "BRIGHTNESS 0 to 63, SPEED 0 to 7 (1 the fastest), DIRECTION 0 or 1, COLOUR 0 to 7; BL0\n"
               "and BL1 (0 to 255) are the backlighting page's: BL0 its effect plus 32 times its brightness\n"
               "step, BL1 its speed plus 8 times its colour plus 64 times its direction.\n"
               "\n"
               "A value the keyboard does not know is refused with exit status 2 and nothing is sent.\n"
               "The keyboard's current profile records what it took; the command says what it set, as in\n"
               "\"lighting: wave, speed 3, brightness 4, direction left, colour 3 (yellow, #FCFC00)\": the\n"
               "place set and the colour it holds.\n"
               "Examples: r5ctl lighting wave --speed 3 --brightness 4 --colour yellow\n"
               "          r5ctl lighting \"marquee circle\" --direction left\n"
               "          r5ctl lighting 2 63 5 0 2 224 60\n");
}

// "  name  summary", the synopsis lines before a long summary.
QString overviewEntry(const CommandText &c)
{
    const QStringList forms = QString::fromLatin1(c.synopsis).split(QLatin1Char('\n'));
    QString out;
    for (int i = 0; i < forms.size(); ++i) {
        const QString form = QStringLiteral("  ") + forms.at(i);
        if (i + 1 == forms.size() && form.size() <= 23)
            out += form.leftJustified(24, QLatin1Char(' '));
        else
            out += form + QLatin1Char('\n') + (i + 1 == forms.size() ? QString(24, QLatin1Char(' ')) : QString());
    }
    return out + QString::fromLatin1(c.summary) + QLatin1Char('\n');
}

const char *const kOptions =
    "Options:\n"
    "  --simulate            Use a simulated keyboard of this command alone instead of USB devices.\n"
    "  --simulate-shared     Use the simulated keyboard shared with r5config --simulate-shared\n"
    "                        (r5sim, started when none runs). Not together with --simulate.\n"
    "  --json                list, info and profile print one JSON object (see r5ctl help COMMAND).\n"
    "  -q, --quiet           Do not say what a command changed.\n"
    "  -h, --help            Show this text; after a command, that command's help.\n"
    "  --version             Show the version.\n";

const char *const kExitStatus =
    "Exit status:\n"
    "  0  success\n"
    "  1  other failure\n"
    "  2  bad command line (also a lighting value the keyboard does not know)\n"
    "  3  no keyboard found, or no permission to use it\n"
    "  4  keyboard busy, not answering, or it did not take the setting\n"
    "  5  file missing, unreadable or not valid\n"
    "  6  profile or macro slot out of range\n"
    "  7  output file, profile or macro cannot be written, or the others cannot be told of a switch\n";

} // namespace

QStringList commandNames()
{
    QStringList names;
    for (const CommandText &c : kCommands)
        names << QString::fromLatin1(c.name);
    return names;
}

QString helpText()
{
    QString text = QStringLiteral(
        "Usage: r5ctl [OPTIONS] COMMAND [ARGUMENTS]\n"
        "Reads and changes the settings of the R5 gaming keyboard from scripts and terminals.\n"
        "\"r5ctl help COMMAND\" or \"r5ctl COMMAND --help\" tells all about one command.\n"
        "\n"
        "Commands:\n");
    for (const CommandText &c : kCommands)
        text += overviewEntry(c);
    text += QStringLiteral("\nLighting names (any case; the numbers in brackets work too):\n") + lightingNames();
    text += QLatin1Char('\n') + QString::fromLatin1(kOptions);
    text += QStringLiteral(
        "\n"
        "Every setting sent is read back from the keyboard; the command fails when the keyboard\n"
        "does not report it. Like the window, apply, lighting, macro and profile N record what\n"
        "the keyboard took in your profiles and macros ($XDG_DATA_HOME/r5config), and a running\n"
        "window follows; each says in one line what it did. Export writes no file but the one given.\n"
        "Profiles and macro slots count from 1, as the window shows them.\n"
        "\n");
    text += QString::fromLatin1(kExitStatus);
    return text;
}

QString commandHelpText(const QString &command, int macroSlots)
{
    const CommandText *c = commandText(command);
    if (!c)
        return {};
    if (command == QLatin1String("help"))
        return helpText();
    QString text;
    const QStringList forms = QString::fromLatin1(c->synopsis).split(QLatin1Char('\n'));
    for (int i = 0; i < forms.size(); ++i)
        text += (i == 0 ? QStringLiteral("Usage: ") : QStringLiteral("       ")) + QStringLiteral("r5ctl [OPTIONS] ")
                + forms.at(i) + QLatin1Char('\n');
    text += QString::fromLatin1(c->summary) + QStringLiteral("\n\n");
    QString details = c->details ? QString::fromLatin1(c->details) : lightingDetails();
    // The slots are the installation's; the range every message names.
    details.replace(QStringLiteral("@SLOTS@"),
                    macroSlots > 0 ? QStringLiteral(": 1 to %1 here").arg(std::min(macroSlots, kMaxSlot)) : QString());
    text += details;
    text += QLatin1Char('\n') + QString::fromLatin1(kOptions) + QLatin1Char('\n') + QString::fromLatin1(kExitStatus);
    return text;
}

} // namespace cli
