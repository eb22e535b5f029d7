#pragma once
// Serves one simulated keyboard to every program of the user that asks for it (r5sim).
// Each connection is one open interface and runs on a thread of its own, as the callers'
// transfers block in the keyboard (reads with time-outs, hung transfers).
#include "sim/shared_protocol.h"
#include "sim/sim_keyboard.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SharedSimServer {
public:
    SharedSimServer(std::shared_ptr<SimKeyboard> keyboard, std::string folder);
    ~SharedSimServer();
    SharedSimServer(const SharedSimServer &) = delete;
    SharedSimServer &operator=(const SharedSimServer &) = delete;

    // Takes the folder (one server per folder) and listens on its socket. False with
    // *error; *alreadyRunning when another server holds the folder.
    bool start(std::string *error, bool *alreadyRunning = nullptr);
    // Accepts and serves connections until quit() (or a control "quit"), or until no
    // program has used the keyboard for idleLimitSeconds (0: never). wakeFd, when not -1,
    // is polled too: each byte read from it is handed to onWake (signal handling).
    void serve(int wakeFd = -1, void (*onWake)(SharedSimServer &, char) = nullptr, int idleLimitSeconds = 0);
    void quit();
    // Ends every connection and closes the socket.
    void stop();

    // One control command ("unplug", "stats", ...; see r5sim --help). False when unknown.
    bool control(const std::string &command, std::string *answer);
    SimKeyboard &keyboard() { return *keyboard_; }
    // Seconds since the last connection ended while none is open; 0 while one is.
    int idleSeconds() const;

private:
    struct Connection;
    void handle(const std::shared_ptr<Connection> &c);
    simshared::Reply answer(Connection &c, const simshared::Request &request);
    void reap(bool all);
    void writeState();

    std::shared_ptr<SimKeyboard> keyboard_;
    std::string folder_;
    int listenFd_ = -1;
    int serverLockFd_ = -1;
    int quitPipe_[2] = {-1, -1};
    std::atomic<bool> quitting_{false};
    std::atomic<bool> quitAfterReply_{false};
    std::mutex m_;
    std::vector<std::shared_ptr<Connection>> connections_;
    std::atomic<long long> idleSince_{0};
};
