#pragma once
// wlroots compositors (sway, Hyprland, labwc, river, Wayfire): the
// zwlr_foreign_toplevel_manager_v1 protocol tells each toplevel's app_id, title and state;
// a toplevel whose state gains "activated" is the one in front.
#include "focus/focus_source.h"

#include <memory>
#include <vector>

class QSocketNotifier;

namespace focus {

class WlrSource : public FocusSource {
    Q_OBJECT
public:
    explicit WlrSource(QObject *parent = nullptr);
    ~WlrSource() override;
    bool start(QString *error) override;
    QList<WindowInfo> openWindows() const override;

    struct Toplevel;
    struct Wayland;

private:
    friend struct WlrCallbacks;
    void dispatch();
    void stop(const QString &why);
    void toplevelDone(Toplevel *t);
    void toplevelClosed(Toplevel *t);

    std::unique_ptr<Wayland> m_wl;
    std::vector<std::unique_ptr<Toplevel>> m_toplevels;
    QSocketNotifier *m_notifier = nullptr;
    bool m_stopped = false;
};

} // namespace focus
