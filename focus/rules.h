#pragma once
// The rules file of automatic switching, $XDG_CONFIG_HOME/r5config/autoswitch.conf:
//
//   # comment
//   steam_app_570 = 3        one rule per line: an application name and a profile 1..10
//   default = 1              or "default = keep" (the same as no default line)
//
// Names are app ids, X11 WM_CLASS instances or classes, or executable names (game.exe
// for Wine and Proton), compared without regard to case. '#' starts a comment anywhere
// on a line. A bad line is reported with its number and skipped; the rest still apply.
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
    QStringList problems;              // "line 4: ..." one per bad line
};

constexpr int kFirstProfile = 1;
constexpr int kLastProfile = 10;

QString rulesPath();
RuleSet parseRules(const QByteArray &text);

// Whether the window is the configurator's own: its app id kAppId, or "r5config" as app id,
// WM_CLASS or executable.
bool isConfiguratorWindow(const WindowInfo &window);
// The first rule (in file order) whose name equals one of the window's names.
const Rule *matchingRule(const RuleSet &rules, const WindowInfo &window);
// Which profile a window asks for: a matching rule's, else the default; nullopt = leave
// the keyboard as it is. The configurator's own window always gives nullopt.
std::optional<int> profileFor(const RuleSet &rules, const WindowInfo &window);

// Writes the rules to path, keeping the user's comments, blank lines and lines it cannot
// read where it can: a rule line is rewritten in place for a name that stays, removed for
// a name that is gone, and new rules are appended. The new text goes to a temporary file
// beside path, is read back and then renamed over it, so path is either the old file or
// the new one, never half of either. A linked file is written through its link. False
// with *error on a name that cannot be written (empty, '=', '#', a line break, spaces
// around it, "default"), a profile outside 1..10, a name twice, or a failed write.
bool writeRules(const QString &path, const RuleSet &rules, QString *error = nullptr);

// The text writeRules would write over existing (exposed for tests).
QByteArray renderRules(const QByteArray &existing, const RuleSet &rules);

} // namespace focus
