#pragma once
// X11: the window manager's EWMH _NET_ACTIVE_WINDOW on the root window, read through xcb
// when it changes (PropertyNotify), then WM_CLASS, _NET_WM_PID and the title of that window.
#include "focus/focus_source.h"

#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

namespace focus {

class X11Source : public FocusSource {
    Q_OBJECT
public:
    explicit X11Source(QObject *parent = nullptr);
    ~X11Source() override;
    bool start(QString *error) override;
    QList<WindowInfo> openWindows() const override;

private:
    struct Connection;
    void drain();
    void readActive();
    WindowInfo describe(quint32 window) const;

    std::unique_ptr<Connection> m_x;
    QSocketNotifier *m_notifier = nullptr;
    quint32 m_lastWindow = 0;
    bool m_stopped = false;
};

} // namespace focus
