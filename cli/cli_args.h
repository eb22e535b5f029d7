#pragma once
// The command line of r5ctl: what to do, parsed and range-checked before any device or
// file is touched.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace cli {

// Exit codes; scripts tell the failures apart by them.
enum Exit {
    kOk = 0,
    kFailed = 1,       // anything not listed below
    kUsage = 2,        // unknown command or option, missing or extra arguments
    kNoKeyboard = 3,   // no keyboard found
    kNotAnswering = 4, // keyboard busy, not answering, or it did not take the setting
    kBadFile = 5,      // a file that cannot be read or is not a valid profile or macro
    kOutOfRange = 6,   // a value outside its range
    kCannotWrite = 7,  // the output file cannot be written
};

enum class Command { Help, Version, List, Info, ShowProfile, SetProfile, Apply, Lighting, Macro, Export, AutoSwitch };

struct Request {
    Command command = Command::Help;
    QString helpTopic;              // Help: the command asked about, empty for all of them
    bool simulate = false;          // a simulated keyboard of this process alone
    bool simulateShared = false;    // the shared simulated keyboard (r5sim)
    bool json = false;              // list, info, profile: one JSON object
    bool quiet = false;             // no line saying what a command changed
    int profile = 0;                // 1 .. 10, as the profile files are numbered
    // type, brightness, speed, direction, color, bl0, bl1 as the keyboard takes them; a
    // field left out keeps the keyboard's value.
    std::array<std::optional<int>, 7> lighting{};
    QString colourName;             // --colour by name: the palette's place close to that colour
    int slot = 0;                   // macro slot as the window counts them, from 1
    QString slotText;               // SLOT as given; its range is the hardware definition's
    QString file;                   // as given on the command line
    Exit error = kOk;               // not kOk: message says why
    QString message;
};

inline constexpr int kMaxProfiles = 10;
// The macro slot byte's highest slot, counted from 1: the keyboard's slot 255 (256 as
// counted here) is none. The installation's hardware definition has fewer.
inline constexpr int kMaxSlot = 255;

// arguments[0] is the program name. Never touches a file or device.
Request parseArguments(const QStringList &arguments);

// Every command, the lighting names, the options and the exit codes.
QString helpText();
// One command in full; empty for a name that is no command. macroSlots: the hardware
// definition's number of macro slots, 0 when it is not known.
QString commandHelpText(const QString &command, int macroSlots = 0);
// The command words, in the order the help lists them.
QStringList commandNames();

} // namespace cli
