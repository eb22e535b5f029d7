#pragma once
// Ending a headless switcher cleanly: SIGTERM, SIGINT, SIGHUP (its terminal or session
// closed) and SIGQUIT arrive through a descriptor, so the event loop ends and every source
// cleans up (the KWin script is unloaded, its file removed) instead of the process dying in
// place. SIGKILL cannot be caught: the next KWin source to start cleans up after it.
#include <QObject>

class QSocketNotifier;

namespace focus {

// Blocks those signals for this thread and every thread made after it: call first in
// main, before any thread exists, or one of them would take the signal and die with it.
void blockStopSignals();

// Quits the application's event loop (exit code 0) when a blocked stop signal comes.
class StopOnSignal : public QObject {
    Q_OBJECT
public:
    explicit StopOnSignal(QObject *parent = nullptr);
    ~StopOnSignal() override;

private:
    int fd_ = -1;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace focus
