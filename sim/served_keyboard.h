#pragma once
// A program's own simulated keyboard, served to the user's other programs on the shared
// simulated keyboard's socket for as long as the program runs: the window started with
// --simulate keeps its keyboard in-process (fresh at every start, driven by its signals),
// and r5ctl --simulate-shared and the switcher it starts reach that same keyboard.
#include "sim/shared_server.h"
#include "sim/sim_keyboard.h"

#include <memory>
#include <string>
#include <thread>

class ServedSimKeyboard {
public:
    ServedSimKeyboard(std::shared_ptr<SimKeyboard> keyboard, std::string folder);
    // Ends every connection, then stops serving.
    ~ServedSimKeyboard();
    ServedSimKeyboard(const ServedSimKeyboard &) = delete;
    ServedSimKeyboard &operator=(const ServedSimKeyboard &) = delete;

    // Takes the folder and serves it on a thread of its own. False with *error;
    // *alreadyRunning when another program serves the folder.
    bool start(std::string *error, bool *alreadyRunning = nullptr);
    // The file every program on this keyboard locks for a transfer: the program's own
    // links to the keyboard take it too.
    std::string lockFile() const;
    // Tells the other programs the keyboard was plugged in or out here.
    void publishPlugState();

private:
    std::shared_ptr<SimKeyboard> keyboard_;
    std::string folder_;
    SharedSimServer server_;
    std::thread thread_;
};
