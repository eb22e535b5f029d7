// The AUTO page's slots: rules, the switcher's start at login, open applications.
#include "view/auto_switch_host.h"
#include "view/myqquickview.h"

namespace {

AutoSwitchHost *hostOf(myQQuickView *view, AutoSwitchHost *&host)
{
    if (!host) {
        host = new AutoSwitchHost(view);
        // A rules file changed by hand or by r5ctl, or new windows: the page reads again.
        QObject::connect(host, &AutoSwitchHost::changed, view, [view] {
            QMetaObject::invokeMethod(view, "notifyAutoSwitch", Qt::QueuedConnection);
        });
    }
    return host;
}

} // namespace

QVariantMap myQQuickView::autoSwitchState()
{
    return hostOf(this, autoSwitch_)->state();
}

QString myQQuickView::setAutoSwitchEnabled(bool on)
{
    return hostOf(this, autoSwitch_)->setEnabled(on);
}

QString myQQuickView::saveAutoSwitchRules(QVariantList rules, int defaultProfile)
{
    return hostOf(this, autoSwitch_)->saveRules(rules, defaultProfile);
}

QString myQQuickView::saveAutoSwitchAway(int profile, double minutes)
{
    return hostOf(this, autoSwitch_)->saveAway(profile, minutes);
}

QVariantList myQQuickView::openApplications()
{
    return hostOf(this, autoSwitch_)->openApplications();
}

void myQQuickView::notifyAutoSwitch()
{
    notifyScene("refreshAutoSwitch");
}
