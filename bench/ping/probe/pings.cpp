#include "pings.h"

#include <algorithm>

uint32_t Pings::send(double atMs)
{
    const uint32_t number = next_++;
    if (next_ == 0)
        next_ = 0x80000000u;
    waiting_[number] = atMs;
    ++sent_;
    return number;
}

bool Pings::answer(uint32_t number, double atMs)
{
    const auto it = waiting_.find(number);
    if (it == waiting_.end())
        return false;
    roundTrips_.push_back(atMs - it->second);
    waiting_.erase(it);
    return true;
}

Pings::Figures Pings::figures(double overMs) const
{
    Figures f;
    f.sent = sent_;
    f.answered = static_cast<int>(roundTrips_.size());
    f.unanswered = static_cast<int>(waiting_.size());
    if (roundTrips_.empty())
        return f;
    std::vector<double> sorted = roundTrips_;
    std::sort(sorted.begin(), sorted.end());
    f.worstMs = sorted.back();
    const std::size_t n = sorted.size();
    f.medianMs = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    f.over = static_cast<int>(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), overMs));
    return f;
}
