// The rules file of automatic switching: the bytes are the file. What is read is written
// back the way the AUTO page writes it (as read, then with a rule changed and one added)
// and read again: the same rules in the same order, so the same rule wins for any window,
// the same default, the file's line endings and byte order mark, and a second save that
// changes nothing. The first bytes also make a name the page could hand over: the writer
// takes it exactly when a line with it reads back as that name.
#include "focus/rules.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstdio>

using focus::Rule;
using focus::RuleSet;

namespace {

void require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "rules file round trip: %s\n", what);
        __builtin_trap();
    }
}

bool sameRules(const RuleSet &a, const RuleSet &b)
{
    if (a.rules.size() != b.rules.size() || a.defaultProfile != b.defaultProfile || a.awayProfile != b.awayProfile
        || a.awayAfterMs != b.awayAfterMs)
        return false;
    for (int i = 0; i < a.rules.size(); ++i)
        if (a.rules.at(i).name != b.rules.at(i).name || a.rules.at(i).profile != b.rules.at(i).profile)
            return false;
    return true;
}

const QString *winner(const RuleSet &set, const focus::WindowInfo &w)
{
    const Rule *rule = focus::matchingRule(set, w);
    return rule ? &rule->name : nullptr;
}

// Every rule wins for a window of its own name, blanks around it or not; a window with
// two of the names goes to the same rule in both sets.
void checkWinners(const RuleSet &wanted, const RuleSet &back)
{
    const int n = int(std::min<qsizetype>(back.rules.size(), 8));
    for (int i = 0; i < n; ++i) {
        const Rule &rule = back.rules.at(i);
        focus::WindowInfo own;
        own.wmClass = rule.name;
        require(focus::matchingRule(back, own) == &rule, "a rule does not win for its own name");
        own.wmClass = QLatin1Char(' ') + rule.name + QLatin1Char('\t');
        require(focus::matchingRule(back, own) == &rule, "a rule does not win for its name with blanks");
        for (int j = 0; j < n; ++j) {
            focus::WindowInfo two;
            two.instance = rule.name;
            two.wmClass = back.rules.at(j).name;
            const QString *before = winner(wanted, two), *after = winner(back, two);
            require(before && after && *before == *after, "another rule wins after the save");
        }
    }
}

bool allCrLf(const QByteArray &text)
{
    for (qsizetype i = text.indexOf('\n'); i >= 0; i = text.indexOf('\n', i + 1))
        if (i == 0 || text.at(i - 1) != '\r')
            return false;
    return true;
}

void save(const QByteArray &text, const RuleSet &firstRead, const RuleSet &wanted)
{
    require(focus::rulesProblem(wanted).isEmpty(), "the rules read cannot be written");
    const QByteArray once = focus::renderRules(text, wanted);
    const RuleSet back = focus::parseRules(once);
    require(sameRules(back, wanted), "the rules read back differ from those written");
    require(back.problems.size() <= firstRead.problems.size(), "the save made a line bad");
    checkWinners(wanted, back);

    const QByteArray bom("\xEF\xBB\xBF");
    require(once.startsWith(bom) == text.startsWith(bom), "the byte order mark changed");
    if (!text.contains("\r\n"))
        require(!once.contains("\r\n"), "LF endings became CRLF");
    if (text.contains('\n') && allCrLf(text))
        require(allCrLf(once), "CRLF endings became LF");
    require(focus::renderRules(once, back) == once, "a second save changed the file");
}

// A name from the input's first bytes: UTF-8, or raw UTF-16 (which may hold half a pair).
QString candidateName(const uint8_t *data, size_t size)
{
    const size_t n = std::min<size_t>(size, 24);
    if (n > 0 && (data[0] & 1)) {
        QString s;
        for (size_t i = 1; i + 1 < n; i += 2)
            s += QChar(char16_t(data[i] | (data[i + 1] << 8)));
        return s;
    }
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(n)).section(QLatin1Char('\n'), 0, 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const RuleSet first = focus::parseRules(text);
    for (const Rule &r : first.rules)
        require(focus::nameProblem(r.name).isEmpty(), "the reader took a name the writer refuses");
    save(text, first, first);

    // The page's edit: one rule's profile changed, a rule added at the end.
    RuleSet edited = first;
    if (!edited.rules.isEmpty()) {
        Rule &changed = edited.rules[qsizetype(size % size_t(edited.rules.size()))];
        changed.profile = changed.profile % focus::kLastProfile + 1;
    }
    const QString name = focus::ruleName(candidateName(data, size));
    if (focus::nameProblem(name).isEmpty()) {
        // Any name the writer takes reads back as itself at the start of a line, as written.
        const RuleSet alone = focus::parseRules((QStringLiteral("#\n") + name + QStringLiteral(" = 4\n")).toUtf8());
        require(alone.rules.size() == 1 && alone.rules.first().name == name, "a name the writer takes reads back otherwise");
        RuleSet added = edited;
        added.rules << Rule{name, 4, 0};
        if (focus::rulesProblem(added).isEmpty())
            edited = added;
    }
    edited.rules << Rule{QStringLiteral("fuzz-added-%1").arg(size), 9, 0};
    if (focus::rulesProblem(edited).isEmpty())
        save(text, first, edited);
    return 0;
}
