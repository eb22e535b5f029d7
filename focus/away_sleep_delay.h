#pragma once
// logind's delay inhibitor for sleep: an open file descriptor that makes the computer wait
// (logind's own limit applies too) until it is closed. Closed at once when the work before
// sleep is done, and by a watchdog thread when that takes longer than the longest wait
// allowed, so a keyboard that hangs never keeps the computer awake.
#include <condition_variable>
#include <mutex>
#include <thread>

namespace focus {

class SleepDelay {
public:
    static constexpr int kLongestMs = 1000;

    SleepDelay() = default;
    SleepDelay(const SleepDelay &) = delete;
    SleepDelay &operator=(const SleepDelay &) = delete;
    ~SleepDelay();

    // Takes fd (closing one held before).
    void hold(int fd);
    bool held() const;
    // The computer is about to sleep: from now on fd is closed after kLongestMs at most.
    void arm();
    // Closes fd now (and ends the watchdog).
    void release();

private:
    void closeLocked();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_fd = -1;
    bool m_stop = false;
    std::thread m_watchdog;
};

} // namespace focus
