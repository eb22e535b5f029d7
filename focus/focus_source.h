#pragma once
// A source of "which window is in front". Each one is event-driven: it waits on its
// display's or bus's socket and runs no timers while nothing changes.
#include "focus/session.h"
#include "focus/window_info.h"

#include <QList>
#include <QObject>

#include <memory>

namespace focus {

class FocusSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~FocusSource() override;

    // Connects and starts listening. The window in front at that moment is reported with
    // activated() once the platform tells it (right away on X11, after the first answer
    // elsewhere). False with *error when the display or bus cannot be used.
    virtual bool start(QString *error) = 0;
    // The applications with windows open now (for choosing one to add a rule for); empty
    // where the platform does not tell.
    virtual QList<WindowInfo> openWindows() const;

signals:
    // Another window became active. Not repeated for the same window, never for "none".
    void activated(const focus::WindowInfo &window);
    // Something the user should know once, such as a GNOME Shell extension not enabled.
    void notice(const QString &text);
    // The display or bus went away; nothing more will come.
    void stopped(const QString &why);
};

// Nullptr for SourceKind::None.
std::unique_ptr<FocusSource> makeFocusSource(SourceKind kind, QObject *parent = nullptr);

} // namespace focus
