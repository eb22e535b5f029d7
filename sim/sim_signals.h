#pragma once
// Lets a user drive the simulated keyboard of a running program from a shell:
//   kill -USR1 <pid>   unplug it, or plug it back in
//   kill -USR2 <pid>   make it report a lighting change by itself
//   kill -HUP <pid>    write its state to the file named by R5_SIM_DUMP (only when set;
//                      end-to-end tests read it back, format in sim_dump.h)
// Signals reach the GUI thread through a socket pair (the handler only writes a byte).
// On a keyboard another program serves, each is passed on to it as a control command
// (toggle, lighting TYPE, dump FILE; see r5sim --help).
#include "device/hotplug_monitor.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

class SimKeyboard;
class QSocketNotifier;

// Plugging the keyboard in or out is told as a device change, like the system's own.
class SimSignals : public HotplugMonitor {
    Q_OBJECT
public:
    explicit SimSignals(std::shared_ptr<SimKeyboard> keyboard, QObject *parent = nullptr);
    // The keyboard is another program's: control sends it one command.
    explicit SimSignals(std::function<bool(const std::string &command)> control, QObject *parent = nullptr);
    ~SimSignals() override;
    bool isActive() const override { return notifier_ != nullptr; }

private:
    void install();
    void handle();
    void forward(char byte);

    std::shared_ptr<SimKeyboard> keyboard_;
    std::function<bool(const std::string &)> control_;
    QSocketNotifier *notifier_ = nullptr;
    int effect_ = 0;
    QString dumpPath_;
};
