#pragma once
// Runs tasks one after another on a worker thread of its own, in the order posted.
// Plain standard-library threading, so thread checkers see every hand-off.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class TaskRunner {
public:
    TaskRunner();
    ~TaskRunner(); // runs what is queued, then stops
    TaskRunner(const TaskRunner &) = delete;
    TaskRunner &operator=(const TaskRunner &) = delete;

    void post(std::function<void()> task);
    // Returns once every task posted so far has run.
    void drain();

private:
    void loop();

    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};
