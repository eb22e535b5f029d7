#include "device/task_runner.h"

TaskRunner::TaskRunner() : worker_([this] { loop(); }) {}

TaskRunner::~TaskRunner()
{
    {
        std::lock_guard<std::mutex> lock(m_);
        stopping_ = true;
    }
    cv_.notify_all();
    worker_.join();
}

void TaskRunner::post(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(m_);
        queue_.push_back(std::move(task));
    }
    cv_.notify_all();
}

void TaskRunner::drain()
{
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void TaskRunner::loop()
{
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return; // stopping, and nothing left to run
        std::function<void()> task = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        task();
        lock.lock();
        busy_ = false;
        cv_.notify_all();
    }
}
