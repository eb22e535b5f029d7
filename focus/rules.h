#pragma once
// The rules file of automatic switching, $XDG_CONFIG_HOME/r5config/autoswitch.conf:
//
//   # comment
//   steam_app_570 = 3        one rule per line: an application name and a profile 1..10
//   default = 1              or "default = keep" (the same as no default line)
//   away = 10                while the session is away (locked, screen saver, asleep,
//                            idle): this profile; "away = off" (or no line) for none
//   away-after = 5           the user counts as away after this many minutes without
//                            input (0.5 for half a minute); "off" or no line: idle never counts
//
// Names are app ids, X11 WM_CLASS instances or classes, or executable names (game.exe
// for Wine and Proton), compared without regard to case and without the blanks around
// them. '#' starts a comment anywhere on a line. A bad line is reported with its number
// and skipped; the rest still apply. Whatever is read can be written back and reads the
// same: a name that could not (a carriage return in it, U+FEFF first) is a bad line.
#include "focus/window_info.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace focus {

struct Rule {
    QString name;
    int profile = 0; // 1..10
    int line = 0;    // where it stands in the file (1-based); 0 for a rule not read from a file
};

struct RuleSet {
    QList<Rule> rules;                 // in file order; the first one that matches applies
    std::optional<int> defaultProfile; // nullopt = keep the current profile
    std::optional<int> awayProfile;    // nullopt = nothing changes while the session is away
    std::optional<qint64> awayAfterMs; // idle this long counts as away; nullopt = idle never does
    QStringList problems;              // "line 4: ..." one per bad line
};

constexpr int kFirstProfile = 1;
constexpr int kLastProfile = 10;
// The longest idle time away-after takes: a day.
constexpr int kLongestAwayAfterMinutes = 1440;

QString rulesPath();
RuleSet parseRules(const QByteArray &text);

// More than any list of rules needs; a larger file is not read.
constexpr qint64 kMaxRulesBytes = 1024 * 1024;

// The rules file as found on disk. Whatever stands in its place (a FIFO, a device, a link
// to one, a runaway file) is never waited on and never read past kMaxRulesBytes. A link to
// a file in the rules file's folder (or below) is followed; a link out of it, or to
// nothing, is not, as for every file this project writes.
struct RulesFile {
    enum Status {
        Read,    // text holds the content
        Missing, // no file: no rules
        Refused, // not a regular file, a link not followed, too large: no rules
        Failed,  // no permission, an I/O error: may pass
    } status = Missing;
    QByteArray text;
    QString problem; // Refused, Failed: what is wrong, with the path ("... is not a regular file")
};
RulesFile readRulesFile(const QString &path);
// The rules of a read file; for one that could not be read, none, with its problem.
RuleSet rulesOf(const RulesFile &file);
RuleSet readRules(const QString &path);

// The form in which a name is read, written and compared: without the blanks around it.
QString ruleName(const QString &name);
// Why name cannot be a rule's name as it stands ("default", "away", "away-after", blanks around it, or what
// would not read back as written), or "" when it can. The reader skips a line with such
// a name for this reason and the writer refuses it, so both take the same names.
QString nameProblem(const QString &name);
// The name a rule for the window is made from: the first of its names (app id, class,
// instance, executable) that can be a rule's, in that form; "" when none can.
QString ruleNameFor(const WindowInfo &window);

// Whether the window is the configurator's own: its app id kAppId, or "r5config" as app id,
// WM_CLASS or executable.
bool isConfiguratorWindow(const WindowInfo &window);
// The first rule (in file order) whose name equals one of the window's names.
const Rule *matchingRule(const RuleSet &rules, const WindowInfo &window);
// Which profile a window asks for: a matching rule's, else the default; nullopt = leave
// the keyboard as it is. The configurator's own window always gives nullopt.
std::optional<int> profileFor(const RuleSet &rules, const WindowInfo &window);

// Writes the rules to path, keeping the user's comments, blank lines, lines it cannot
// read and each line's ending: a rule is rewritten on the line it was read from (the
// first valid one for its name) for a name that stays, removed for a name that is gone,
// and new rules are appended, so which rule wins stays as it was. The new text goes to a
// temporary file beside path, is read back and then renamed over it, so path is either
// the old file or the new one, never half of either; the target rules of
// store::replaceFile apply (a link to a file in its folder is written through, a link to
// nothing is replaced, a link out of the folder is refused). A file readRulesFile refuses
// is not replaced. Writers of the file take turns (a lock on its folder) from the read of
// the old text to the rename. False with *error on rules rulesProblem refuses, or a
// failed write.
bool writeRules(const QString &path, const RuleSet &rules, QString *error = nullptr);

// Why writeRules would refuse the rules, or "": a name nameProblem refuses, a profile
// outside 1..10, a name twice, an idle time away-after does not take.
QString rulesProblem(const RuleSet &rules);

// The text writeRules would write over existing (exposed for tests).
QByteArray renderRules(const QByteArray &existing, const RuleSet &rules);

} // namespace focus
