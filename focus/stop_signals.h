#pragma once
// Ending a headless switcher cleanly: SIGTERM and SIGINT arrive through a descriptor, so
// the event loop ends and every source cleans up (the KWin script is unloaded) instead of
// the process dying in place.
#include <QObject>

class QSocketNotifier;

namespace focus {

// Blocks SIGTERM and SIGINT for this thread and every thread made after it: call first in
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
