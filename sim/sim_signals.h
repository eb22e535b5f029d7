#pragma once
// Lets a user drive the simulated keyboard of a running program from a shell:
//   kill -USR1 <pid>   unplug it, or plug it back in
//   kill -USR2 <pid>   make it report a lighting change by itself
//   kill -HUP <pid>    write its state to the file named by R5_SIM_DUMP (only when set;
//                      end-to-end tests read it back, format in sim_dump.h)
// Signals reach the GUI thread through a socket pair (the handler only writes a byte).
#include "device/hotplug_monitor.h"

#include <QString>

#include <memory>

class SimKeyboard;
class QSocketNotifier;

// Plugging the keyboard in or out is told as a device change, like the system's own.
class SimSignals : public HotplugMonitor {
    Q_OBJECT
public:
    explicit SimSignals(std::shared_ptr<SimKeyboard> keyboard, QObject *parent = nullptr);
    ~SimSignals() override;
    bool isActive() const override { return notifier_ != nullptr; }

private:
    void handle();

    std::shared_ptr<SimKeyboard> keyboard_;
    QSocketNotifier *notifier_ = nullptr;
    int effect_ = 0;
    QString dumpPath_;
};
