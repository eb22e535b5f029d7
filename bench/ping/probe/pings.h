#pragma once
// The pings sent to a window and their answers, matched by the number each ping carries
// in its timestamp field; the figures of a run.

#include <cstdint>
#include <map>
#include <vector>

class Pings
{
public:
    // A new ping sent at atMs: the number to put in it. From 2^31 up, where a window
    // manager's own pings, carrying the server's time in ms, do not reach for 24 days.
    uint32_t send(double atMs);
    // An answer carrying number arrived at atMs. False when no such ping is waiting (an
    // answer to another client's ping, or one answered twice).
    bool answer(uint32_t number, double atMs);

    int sent() const { return sent_; }
    std::size_t waiting() const { return waiting_.size(); }
    // The oldest ping still waiting, sent at this time; 0 when none waits.
    double oldestWaitingMs() const { return waiting_.empty() ? 0 : waiting_.begin()->second; }

    struct Figures {
        int sent = 0;
        int answered = 0;
        int unanswered = 0;
        double worstMs = 0;  // of the answered ones
        double medianMs = 0;
        int over = 0;        // answers later than the threshold given
    };
    Figures figures(double overMs) const;

private:
    uint32_t next_ = 0x80000000u;
    int sent_ = 0;
    std::map<uint32_t, double> waiting_; // number -> sent at
    std::vector<double> roundTrips_;
};
