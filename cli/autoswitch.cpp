#include "cli/autoswitch.h"

#include "device/hid_thread.h"
#include "device/hotplug_monitor.h"
#include "focus/away_session.h"
#include "focus/focus.h"
#include "ipc/file_lock.h"
#include "ipc/keyboard_notice.h"
#include "ipc/runtime_dir.h"

#include "focus/stop_signals.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>

namespace cli {

namespace {

// The keyboard as the switcher sees it. The current profile is known from the notices of
// the programs that change it (this one included), so a focus change that asks for the
// profile already current sends nothing at all.
class KeyboardTarget final : public focus::ProfileTarget {
public:
    KeyboardTarget(Hid_Thread &link, int profiles, std::function<void()> rediscover)
        : link_(link), profiles_(profiles), rediscover_(std::move(rediscover))
    {
        // The keyboard's own answer at start (a notice may be left from an earlier session);
        // afterwards the notices of the programs that change it.
        uchar profile = 0;
        if (present() && link_.readCurrentProfile(profile))
            known_ = profile + 1;
        else if (const auto notice = ipc::readProfileNotice())
            known_ = notice->profile + 1;
        QObject::connect(&notices_, &ipc::NoticeWatcher::profileChanged, &notices_,
                         [this](int p) { known_ = p + 1; });
    }

    // A keyboard plugged in (again) may be on any profile: asked anew at the next switch.
    void devicesChanged()
    {
        known_.reset();
        rediscover_();
    }
    void forgetProfile() override { devicesChanged(); }

    std::optional<int> currentProfile() override
    {
        if (!known_) {
            // Nobody has said yet: asked once (a read, which changes nothing).
            uchar profile = 0;
            if (present() && link_.readCurrentProfile(profile))
                known_ = profile + 1;
        }
        return known_;
    }

    bool switchTo(int profile) override
    {
        reason_.clear();
        retry_ = false;
        if (profile < 1 || profile > profiles_) {
            reason_ = QStringLiteral("the keyboard has profiles 1 to %1").arg(profiles_);
            return false;
        }
        if (!present())
            rediscover_();
        for (int attempt = 0; attempt < 2; ++attempt) {
            link_.hid_21H_SetCurrentProfile(uchar(profile - 1));
            if (link_.waitUntilIdle(Hid_Thread::kQueryTimeoutMs * 3) && link_.lastError() == TransferError::None) {
                known_ = profile;
                ipc::publishProfile(profile - 1);
                return true;
            }
            // Unplugged and plugged in again since the last switch: found anew, tried once more.
            if (link_.lastError() != TransferError::NoDevice)
                break;
            rediscover_();
        }
        known_.reset();
        reason_ = failure();
        // Held by another program, not (yet) plugged in, or stuck in a transfer: a moment
        // later it may well take the switch.
        const TransferError error = link_.lastError();
        retry_ = !link_.isIdle() || error == TransferError::Busy || error == TransferError::NoDevice
            || error == TransferError::NoAnswer;
        return false;
    }

    QString failureReason() const override { return reason_; }
    bool worthRetrying() const override { return retry_; }

private:
    // After a switch that did not happen: what stood in its way.
    QString failure() const
    {
        const int access = link_.commandAccessError();
        if (access == EACCES || access == EPERM)
            return QStringLiteral("permission denied: this user may not use the keyboard (see \"Access\" in man r5ctl)");
        if (!present())
            return QStringLiteral("no keyboard found");
        switch (link_.lastError()) {
        case TransferError::Busy:
            return QStringLiteral("the keyboard is busy: another program kept it for more than %1 s")
                .arg(Hid_Thread::kQueryTimeoutMs / 1000.0);
        case TransferError::Failed:
            return QStringLiteral("the keyboard refused the command");
        case TransferError::NoDevice:
            return QStringLiteral("the keyboard went away");
        case TransferError::NoAnswer:
        case TransferError::WrongReply:
        case TransferError::None:
            break;
        }
        return QStringLiteral("the keyboard is not answering");
    }

    bool present() const
    {
        const QList<DeviceLink> links = link_.deviceList();
        return !links.isEmpty() && !links.at(0).commandPath.isEmpty();
    }

    Hid_Thread &link_;
    int profiles_;
    std::function<void()> rediscover_;
    ipc::NoticeWatcher notices_;
    std::optional<int> known_;
    QString reason_;
    bool retry_ = false;
};

} // namespace

int runAutoSwitch(Hid_Thread &link, int profiles, const std::function<void()> &rediscover, HotplugMonitor *monitor,
                  QTextStream &out, QTextStream &err)
{
    // The stop signals were blocked at the start of main (focus::blockStopSignals).
    focus::StopOnSignal stop;

    // One switcher per user: a login unit and an autostart entry (or a second start by
    // hand) would otherwise send and announce every switch twice.
    ipc::FileLock alone;
    // The record of a held away profile is written by the one switcher that holds the lock.
    QString awayRecord;
    QString runtimeError;
    const QString runtime = ipc::runtimeFolder(&runtimeError);
    if (runtime.isEmpty()) {
        err << "r5ctl: warning: cannot make sure no other automatic switcher runs: " << runtimeError << Qt::endl;
    } else {
        const auto held = alone.tryAcquire(QFile::encodeName(runtime + QStringLiteral("/autoswitch.lock")).toStdString(),
                                           true);
        if (held == ipc::FileLock::Result::Busy) {
            out << "r5ctl autoswitch: another automatic switcher runs for this user" << Qt::endl;
            return 0;
        }
        if (held == ipc::FileLock::Result::NoFile)
            err << "r5ctl: warning: cannot make sure no other automatic switcher runs: " << runtime
                << "/autoswitch.lock cannot be made" << Qt::endl;
        else
            awayRecord = focus::awayRecordPath(runtime);
    }

    QString why;
    const focus::SessionFacts session = focus::readSession();
    const focus::SourceKind kind = focus::chooseSource(session, &why);
    // Started before the session's display (a user manager that had not been told it yet):
    // ended with a failure, so that the service manager starts it again, then with the
    // session's environment. Idling would last the whole session.
    if (kind == focus::SourceKind::None && focus::displayMissing(session)) {
        err << "r5ctl: cannot tell which window is in front: " << why << "; ending" << Qt::endl;
        return 1;
    }
    std::unique_ptr<focus::FocusSource> source = focus::makeFocusSource(kind);
    KeyboardTarget target(link, profiles, rediscover);
    focus::AutoSwitcher switcher(source.get(), &target, focus::rulesPath(), &out);
    // At every plug-in (and unplugging) the rule of the window in front is applied anew:
    // a keyboard that arrives may be on any profile.
    if (monitor)
        QObject::connect(monitor, &HotplugMonitor::devicesChanged, &switcher, [&target, &switcher] {
            target.devicesChanged();
            switcher.reapply();
        });
    if (source)
        QObject::connect(source.get(), &focus::FocusSource::notice, qApp,
                         [&out](const QString &text) { out << text << Qt::endl; });
    QObject::connect(&switcher, &focus::AutoSwitcher::sourceStopped, qApp, [&err](const QString &reason) {
        err << "r5ctl: the window source went away: " << reason << Qt::endl;
        QCoreApplication::exit(1);
    });
    out << "r5ctl autoswitch: " << focus::sourceName(kind) << (why.isEmpty() ? QString() : QStringLiteral(": ") + why)
        << "; rules in " << focus::rulesPath() << Qt::endl;
    if (!switcher.start(why) && source) {
        // The display or bus named by the session cannot be used (yet): as above.
        err << "r5ctl: the window source cannot start; ending" << Qt::endl;
        return 1;
    }
    // The session's away profile: locked, screen saver, idle or asleep. A switcher killed
    // while it held one left a record: this start puts the keyboard back from it.
    focus::SessionAway away(focus::makeAwaySources(kind), &out, awayRecord);
    switcher.followAway(&away.state());
    away.start();
    const int code = QCoreApplication::exec();
    away.state().release(QStringLiteral("the switcher is ending"));
    return code;
}

} // namespace cli
