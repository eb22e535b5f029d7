#include "view/auto_switch_host.h"

#include "focus/autostart.h"
#include "focus/rules.h"
#include "focus/session.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

bool g_simulated = false;

focus::AutostartSetup switcherSetup()
{
    focus::AutostartSetup setup = focus::autostartSetup();
    // The switcher started now works on the window's keyboard; the next login's on the real
    // one, so no simulator reaches the unit or the autostart entry.
    if (g_simulated)
        setup.sessionArguments = QStringList{QStringLiteral("--simulate-shared")} + setup.arguments;
    return setup;
}

} // namespace

void AutoSwitchHost::setSimulated(bool simulated)
{
    g_simulated = simulated;
}

AutoSwitchHost::AutoSwitchHost(QObject *parent) : QObject(parent)
{
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
        watch();
        emit changed();
    });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        watch();
        emit changed();
    });
}

AutoSwitchHost::~AutoSwitchHost() = default;

void AutoSwitchHost::watch()
{
    // The file and its folder: an editor saves by renaming over the file, and the file
    // may not exist yet.
    const QString path = focus::rulesPath();
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir() && !watcher_.directories().contains(folder))
        watcher_.addPath(folder);
    if (QFileInfo(path).isFile() && !watcher_.files().contains(path))
        watcher_.addPath(path);
}

void AutoSwitchHost::startSource()
{
    if (sourceTried_)
        return;
    sourceTried_ = true;
    QString why;
    source_ = focus::makeFocusSource(focus::chooseSource(focus::readSession(), &why));
    if (!source_)
        return;
    // Which windows exist is told as they become active or answer; the page asks again.
    connect(source_.get(), &focus::FocusSource::activated, this, &AutoSwitchHost::changed);
    QString error;
    if (!source_->start(&error))
        source_.reset();
}

QVariantMap AutoSwitchHost::state()
{
    watch();
    startSource();
    // Read as the switcher reads it: nothing in the file's place can hold up the window.
    const focus::RuleSet rules = focus::readRules(focus::rulesPath());
    QVariantList list;
    for (const focus::Rule &r : rules.rules)
        list.append(QVariantMap{{QStringLiteral("name"), r.name}, {QStringLiteral("profile"), r.profile}});
    QString why;
    const focus::SourceKind kind = focus::chooseSource(focus::readSession(), &why);
    return {
        {QStringLiteral("enabled"), focus::isAutostartOn(switcherSetup())},
        {QStringLiteral("rules"), list},
        {QStringLiteral("defaultProfile"), rules.defaultProfile.value_or(0)},
        {QStringLiteral("awayProfile"), rules.awayProfile.value_or(0)},
        {QStringLiteral("awayAfter"), double(rules.awayAfterMs.value_or(0)) / 60000.0},
        {QStringLiteral("problems"), rules.problems},
        {QStringLiteral("path"), focus::rulesPath()},
        {QStringLiteral("source"), focus::sourceName(kind)},
        {QStringLiteral("sourceNote"), kind == focus::SourceKind::None ? why : QString()},
        // Whether the open windows can be listed here at all: an empty list then means none.
        {QStringLiteral("windowList"), source_ != nullptr},
    };
}

QString AutoSwitchHost::setEnabled(bool on)
{
    QString error;
    return focus::setAutostart(switcherSetup(), on, &error) ? QString() : error;
}

QString AutoSwitchHost::edit(const std::function<void(focus::RuleSet &)> &change)
{
    const QString path = focus::rulesPath();
    QFile file(path);
    if (file.exists() && !file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    focus::RuleSet set = focus::parseRules(file.isOpen() ? file.readAll() : QByteArray());
    file.close();
    set.problems.clear();
    change(set);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!focus::writeRules(path, set, &error))
        return error;
    watch();
    return {};
}

QString AutoSwitchHost::saveRules(const QVariantList &rules, int defaultProfile)
{
    return edit([&](focus::RuleSet &set) {
        set.rules.clear();
        for (const QVariant &v : rules) {
            const QVariantMap m = v.toMap();
            focus::Rule r;
            r.name = focus::ruleName(m.value(QStringLiteral("name")).toString());
            r.profile = m.value(QStringLiteral("profile")).toInt();
            set.rules.append(r);
        }
        set.defaultProfile.reset();
        if (defaultProfile >= focus::kFirstProfile && defaultProfile <= focus::kLastProfile)
            set.defaultProfile = defaultProfile;
    });
}

QString AutoSwitchHost::saveAway(int profile, double minutes)
{
    if (profile < 0 || profile > focus::kLastProfile)
        return QStringLiteral("profile %1 is not one from 1 to 10").arg(profile);
    if (!(minutes >= 0) || minutes > focus::kLongestAwayAfterMinutes)
        return QStringLiteral("%1 minutes is not an idle time from 0 to %2").arg(minutes).arg(focus::kLongestAwayAfterMinutes);
    return edit([&](focus::RuleSet &set) {
        set.awayProfile.reset();
        if (profile >= focus::kFirstProfile)
            set.awayProfile = profile;
        set.awayAfterMs.reset();
        if (const qint64 ms = qRound64(minutes * 60000.0); ms > 0)
            set.awayAfterMs = ms;
    });
}

QVariantList AutoSwitchHost::openApplications()
{
    startSource();
    QVariantList out;
    if (!source_)
        return out;
    QSet<QString> seen;
    for (const focus::WindowInfo &w : source_->openWindows()) {
        // In the form a rule holds it, so the rule made from it matches the window.
        const QString name = focus::ruleNameFor(w);
        if (name.isEmpty() || focus::isConfiguratorWindow(w) || seen.contains(name.toLower()))
            continue;
        seen.insert(name.toLower());
        out.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("title"), w.title}});
    }
    return out;
}
