#pragma once
// What the switcher tests put around the switcher core: a focus source the test drives, a
// keyboard that records every request, and the small helpers they share.
#include "focus/focus_source.h"
#include "focus/profile_target.h"
#include "focus/window_info.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <optional>

namespace switchertest {

// Stands for the platform below the switcher: the test says which window is in front.
class ScriptedSource : public focus::FocusSource {
    Q_OBJECT
public:
    bool startOk = true;
    int starts = 0;
    bool start(QString *error) override
    {
        ++starts;
        if (!startOk && error)
            *error = QStringLiteral("the display is gone");
        return startOk;
    }
    void show(const focus::WindowInfo &w) { emit activated(w); }
    void die() { emit stopped(QStringLiteral("display closed")); }
};

// Stands for the keyboard: records every request.
class RecordingTarget : public focus::ProfileTarget {
public:
    std::optional<int> current;
    QList<int> requests;
    bool accept = true;
    QString reason; // why a refused switch did not happen
    bool busy = false; // a refused switch may work later
    bool worthRetrying() const override { return busy; }
    std::optional<int> currentProfile() override { return current; }
    QString failureReason() const override { return accept ? QString() : reason; }
    bool switchTo(int profile) override
    {
        requests << profile;
        if (accept)
            current = profile;
        return accept;
    }
};

inline focus::WindowInfo xWindow(const QString &cls)
{
    focus::WindowInfo w;
    w.instance = cls.toLower();
    w.wmClass = cls;
    return w;
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace switchertest
