#include "focus/away_sleep_delay.h"

#include <chrono>

#include <unistd.h>

namespace focus {

SleepDelay::~SleepDelay()
{
    release();
}

void SleepDelay::hold(int fd)
{
    release();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fd = fd;
}

bool SleepDelay::held() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fd >= 0;
}

void SleepDelay::arm()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0 || m_watchdog.joinable())
        return;
    m_stop = false;
    m_watchdog = std::thread([this] {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(kLongestMs), [this] { return m_stop; });
        closeLocked();
    });
}

void SleepDelay::release()
{
    std::thread watchdog;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        closeLocked();
        m_stop = true;
        watchdog = std::move(m_watchdog);
    }
    m_wake.notify_all();
    if (watchdog.joinable())
        watchdog.join();
}

void SleepDelay::closeLocked()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace focus
